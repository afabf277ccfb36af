// Preloaded into the built program, it stops or kills the process at a chosen system call, or fails one, so that a
// test can meet the program at the moment that matters. The environment says where:
//
//   STOPS_WATCH=folder        the folder whose changes are counted: every call that creates, writes, flushes,
//                             renames or removes something in it
//   STOPS_KILL=N:before       SIGKILL just before the Nth of those calls, or just after it with ":after"
//   STOPS_STOP_AFTER_UNLINK=s SIGSTOP right after the removal of a path that ends with s
//   STOPS_STOP_BEFORE_FLOCK=1 SIGSTOP before the first flock()
//   STOPS_FLOCK_ERROR=n       every flock() fails with errno n

#include <array>
#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the environment asks for, read once. A variable that is not set leaves its feature off.
struct Settings
{
    std::string watched;
    long killAt = 0;
    bool killAfter = false;
    std::string unlinkSuffix;
    bool stopBeforeFlock = false;
    int flockError = 0;

    Settings()
    {
        if (const char *folder = std::getenv("STOPS_WATCH")) {
            // Paths read back from /proc have their links resolved, so the folder must be resolved
            // too or the prefixes would not match. If that fails, for instance because the folder
            // does not exist yet, its text is used as it stands.
            std::array<char, PATH_MAX> resolved = {};
            watched = ::realpath(folder, resolved.data()) ? resolved.data() : folder;
        }
        if (const char *kill = std::getenv("STOPS_KILL")) {
            // The number ends at the colon, so "3:after" gives 3 and a kill after the call. Text
            // without a number gives 0, which turns the counting off.
            killAt = std::strtol(kill, nullptr, 10);
            killAfter = std::string_view(kill).ends_with(":after");
        }
        if (const char *suffix = std::getenv("STOPS_STOP_AFTER_UNLINK"))
            unlinkSuffix = suffix;
        stopBeforeFlock = std::getenv("STOPS_STOP_BEFORE_FLOCK") != nullptr;
        if (const char *error = std::getenv("STOPS_FLOCK_ERROR"))
            flockError = std::atoi(error);
    }
};

const Settings &settings()
{
    // Made at the first use, since an intercepted call can arrive before the global objects of
    // this library have been constructed.
    static const Settings instance;
    return instance;
}

// Atomic, because the program may make these calls from several threads and just one of them may
// get the chosen number.
std::atomic<long> counted = 0;
std::atomic<bool> flockStopped = false;

/// The function that this one stands in front of.
template <typename Function>
Function next(Function, const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Each use is a lambda of its own with its own static, so the real function is looked up once at
// each place. The name serves both as the type to cast to and as the symbol to find.
#define REAL(name)                                                                                                     \
    [] {                                                                                                               \
        static const auto function = next(&name, #name);                                                               \
        return function;                                                                                               \
    }()

std::string pathOfDescriptor(int descriptor)
{
    std::array<char, PATH_MAX> path = {};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    // readlink() adds no terminating zero, so the text is cut by the returned size. A failure
    // gives an empty path, which is never watched.
    const ssize_t size = ::readlink(link.c_str(), path.data(), path.size() - 1);
    return size > 0 ? std::string(path.data(), size_t(size)) : std::string();
}

std::string pathAt(int folder, const char *path)
{
    // An absolute path ignores the folder, as the system call does. Otherwise the folder is put in
    // front as text, and "..", links and the like stay unresolved.
    if (path && path[0] == '/')
        return path;
    std::string base;
    if (folder == AT_FDCWD) {
        std::array<char, PATH_MAX> current = {};
        base = ::getcwd(current.data(), current.size()) ? current.data() : "";
    } else {
        base = pathOfDescriptor(folder);
    }
    return path && *path ? base + '/' + path : base;
}

bool isWatched(const std::string &path)
{
    const std::string &folder = settings().watched;
    // With "/tmp/a" watched, "/tmp/a" and "/tmp/a/b" count, but "/tmp/ab" does not, because the
    // next character must be a slash.
    return !folder.empty() && path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

/// Counts a call that changes \a path, and kills the process before it if it is the chosen one. Returns whether it is
/// to be killed after it.
bool counting(const std::string &path)
{
    if (settings().killAt == 0 || !isWatched(path))
        return false;
    // Counting starts at 1 and goes on past the chosen number, so one call at most is picked.
    if (++counted != settings().killAt)
        return false;
    if (!settings().killAfter)
        ::raise(SIGKILL);
    return true;
}

// The real call is written as the argument, which is evaluated before this body runs. The signal
// therefore comes once the call has taken effect.
template <typename Result>
Result afterwards(bool kill, Result result)
{
    if (kill)
        ::raise(SIGKILL);
    return result;
}

bool createsOrWrites(int flags)
{
    // O_RDONLY is zero and can not be tested as a bit, so the access mode is masked out and
    // compared.
    return (flags & (O_CREAT | O_TRUNC)) != 0 || (flags & O_ACCMODE) != O_RDONLY;
}

} // namespace

extern "C" {

int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    // Opening for reading changes nothing and is not counted, because the left side ends the
    // condition first.
    const bool kill = createsOrWrites(flags) && counting(pathAt(folder, path));
    return afterwards(kill, REAL(openat)(folder, path, flags, mode));
}

// The others are the same call, of which the system has one.
int openat64(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    return openat(folder, path, flags, mode);
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    // Goes through the openat() above, which does the counting, so that one open counts once.
    return openat(AT_FDCWD, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    return openat(AT_FDCWD, path, flags, mode);
}

int mkdir(const char *path, mode_t mode)
{
    const bool kill = counting(pathAt(AT_FDCWD, path));
    return afterwards(kill, REAL(mkdir)(path, mode));
}

int mkdirat(int folder, const char *path, mode_t mode)
{
    const bool kill = counting(pathAt(folder, path));
    return afterwards(kill, REAL(mkdirat)(folder, path, mode));
}

int rename(const char *from, const char *to)
{
    // A rename counts by its destination, so a temporary file moved into the watched folder counts
    // and a move out of it does not.
    const bool kill = counting(pathAt(AT_FDCWD, to));
    return afterwards(kill, REAL(rename)(from, to));
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    const bool kill = counting(pathAt(toFolder, to));
    return afterwards(kill, REAL(renameat)(fromFolder, from, toFolder, to));
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    const bool kill = counting(pathAt(toFolder, to));
    return afterwards(kill, REAL(renameat2)(fromFolder, from, toFolder, to, flags));
}

int unlink(const char *path)
{
    const bool kill = counting(pathAt(AT_FDCWD, path));
    const int result = REAL(unlink)(path);
    // Stops only after a removal that succeeded. The test for an empty suffix is needed because
    // every path ends with an empty text.
    if (result == 0 && !settings().unlinkSuffix.empty() && std::string_view(path).ends_with(settings().unlinkSuffix))
        ::raise(SIGSTOP);
    return afterwards(kill, result);
}

int unlinkat(int folder, const char *path, int flags)
{
    // Removals by this call are counted but do not trigger the stop, which belongs to unlink()
    // alone.
    const bool kill = counting(pathAt(folder, path));
    return afterwards(kill, REAL(unlinkat)(folder, path, flags));
}

int rmdir(const char *path)
{
    const bool kill = counting(pathAt(AT_FDCWD, path));
    return afterwards(kill, REAL(rmdir)(path));
}

ssize_t write(int descriptor, const void *data, size_t size)
{
    // The first test spares a readlink() for every write when no kill is asked for. The other
    // calls that take a descriptor do the same.
    const bool kill = settings().killAt != 0 && counting(pathOfDescriptor(descriptor));
    return afterwards(kill, REAL(write)(descriptor, data, size));
}

int fsync(int descriptor)
{
    const bool kill = settings().killAt != 0 && counting(pathOfDescriptor(descriptor));
    return afterwards(kill, REAL(fsync)(descriptor));
}

int fdatasync(int descriptor)
{
    const bool kill = settings().killAt != 0 && counting(pathOfDescriptor(descriptor));
    return afterwards(kill, REAL(fdatasync)(descriptor));
}

int fchmod(int descriptor, mode_t mode)
{
    const bool kill = settings().killAt != 0 && counting(pathOfDescriptor(descriptor));
    return afterwards(kill, REAL(fchmod)(descriptor, mode));
}

int ftruncate(int descriptor, off_t size)
{
    const bool kill = settings().killAt != 0 && counting(pathOfDescriptor(descriptor));
    return afterwards(kill, REAL(ftruncate)(descriptor, size));
}

int flock(int descriptor, int operation)
{
    // exchange() returns the former value, so only the first caller stops, even among several
    // threads. Once continued, it goes on to the forced error or to the real lock.
    if (settings().stopBeforeFlock && !flockStopped.exchange(true))
        ::raise(SIGSTOP);
    if (settings().flockError != 0) {
        errno = settings().flockError;
        return -1;
    }
    return REAL(flock)(descriptor, operation);
}
}
