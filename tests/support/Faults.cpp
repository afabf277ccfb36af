/*
 * Stands between the program and its system calls, so that a test can make a chosen call fail or
 * have the disk act like another kind of file system. The linker's --wrap option leads a call of X
 * to __wrap_X, while __real_X reaches the system's own function. The wrappers ask fails(), which
 * runs the hooks of the active Faults object, and some also read its traits through has() to alter
 * arguments or results. An object is in force from its constructor to its destructor, one at a
 * time, and both empty the shared cachedChangeTimes.
 */
#include "support/Faults.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

#include <dirent.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

namespace {

// Null when no faults are in force. The object is not owned, so it must outlive any call that
// still uses it on another thread.
std::atomic<Faults *> active = nullptr;

/// Set while a hook runs, or while the seam does its own work, so that the calls made meanwhile go straight through.
thread_local bool busy = false;

// Puts back the value it found rather than false, or the end of an inner scope would lead the rest
// of an outer one through the hooks.
class BusyScope
{
public:
    BusyScope()
        : m_was(std::exchange(busy, true))
    {
    }
    ~BusyScope() { busy = m_was; }
    Q_DISABLE_COPY_MOVE(BusyScope)

private:
    bool m_was;
};

// Gives false when no object is active. It takes no account of busy, so a trait such as
// lacksHardLinks also holds for the calls that a hook makes.
bool has(bool Faults::*trait)
{
    return active && active.load()->*trait;
}

// Decides which hooks see a call: Looks leads it to beforeAny alone, Changes to beforeAny and then
// to before.
enum Effect { Looks, Changes };

// True when a hook wants the call to fail, with errno already set for the caller. After
// fail("fsync", EIO), a call of fsync() gets EIO from beforeAny, before is skipped, and the
// program sees -1 and EIO.
bool fails(std::string_view call, std::string_view path, Effect effect)
{
    const Faults *faults = active;
    if (!faults || busy)
        return false;
    const BusyScope scope;
    int error = faults->beforeAny ? faults->beforeAny(call, path) : 0;
    if (!error && effect == Changes && faults->before)
        error = faults->before(call, path);
    // Set after both hooks have returned, since calls of their own may have changed errno.
    if (error)
        errno = error;
    return error != 0;
}

// For calls that work on an open descriptor, or on no file at all: the hooks get an empty path.
bool fails(std::string_view call, Effect effect)
{
    return fails(call, {}, effect);
}

int failWith(int error)
{
    errno = error;
    return -1;
}

/// The entry that a file system which ignores case would take \a path for.
Path spelledAsStored(int base, const char *path)
{
    if (!has(&Faults::ignoresCase) || busy)
        return path;
    // Listing the folder may lead back into these wrappers; with busy set, this function returns
    // their paths as given, which ends the recursion.
    const BusyScope scope;
    const Location item = {path, base};
    if (const auto entries = readFolder(item.parent())) {
        // The first match in the listing wins: with Photo.JPG on the disk, photo.jpg becomes
        // Photo.JPG in the same folder. Only the last part of the path is respelled, not the
        // folders before it.
        for (const FolderEntry &entry : *entries) {
            if (foldedName(entry.name) == foldedName(fileName(path)))
                return item.sibling(entry.name).path;
        }
    }
    // Without a match, or when the folder cannot be read, the real call gets the path as it came
    // and gives its own result.
    return path;
}

} // namespace

// Declared ahead of the others because keep() needs a status that neither the hooks nor the cached
// times have touched.
extern "C" decltype(fstatat) __real_fstatat;

namespace {

/// The change times that a file system which reports them late still tells, by device and inode.
class CachedChangeTimes
{
public:
    /// Keeps for the item that a rename has just given \a path the time that the cache would tell of it.
    void keep(int base, const char *path)
    {
        struct stat status = {};
        // A rename moves a link and not its target, so the link itself is looked at.
        if (!has(&Faults::reportsChangeTimeLate) || __real_fstatat(base, path, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        timespec cached = status.st_ctim;
        // One microsecond before the disk's time, borrowing a second where needed to keep tv_nsec
        // in range: 10 s and 400 ns gives -600 ns, which becomes 9 s and 999,999,400 ns.
        cached.tv_nsec -= 1000;
        if (cached.tv_nsec < 0) {
            cached.tv_nsec += 1'000'000'000;
            --cached.tv_sec;
        }
        const std::scoped_lock lock(m_mutex);
        // An entry that is already there stays, so after two renames in a row the cache still
        // tells the time of the first. A rename leaves device and inode as they are, so the item
        // is found by its new path and by a descriptor alike.
        m_times.try_emplace({status.st_dev, status.st_ino}, cached);
    }

    /// Puts the time that the cache tells in the place of \a time, the one that the disk has.
    void report(dev_t device, ino_t inode, timespec &time)
    {
        if (!has(&Faults::reportsChangeTimeLate))
            return;
        const std::scoped_lock lock(m_mutex);
        if (const auto cached = m_times.find({device, inode}); cached != m_times.end())
            time = cached->second;
    }

    void report(struct stat &status) { report(status.st_dev, status.st_ino, status.st_ctim); }

    /// The disk was asked, and the cache has its time from now on.
    void forget(dev_t device, ino_t inode)
    {
        const std::scoped_lock lock(m_mutex);
        m_times.erase({device, inode});
    }

    void clear()
    {
        const std::scoped_lock lock(m_mutex);
        m_times.clear();
    }

private:
    // Held for each use of m_times, as wrappers may run on several threads at once.
    std::mutex m_mutex;
    std::map<std::pair<dev_t, ino_t>, timespec> m_times;
};

CachedChangeTimes cachedChangeTimes;

} // namespace

Faults::Faults()
{
    // Emptied before the object becomes active, so that no time kept under an earlier one is told
    // for an item of this test.
    cachedChangeTimes.clear();
    active = this;
}

Faults::~Faults()
{
    // Taken out first: calls that start from here on find no object, so they run no hooks and keep
    // no new times.
    active = nullptr;
    cachedChangeTimes.clear();
}

void Faults::expireAttributes()
{
    cachedChangeTimes.clear();
}

// Replaces whatever beforeAny held, so a second call undoes the first. The lambda copies the view
// and not its text, so the characters of \a call must last as long as the hook, as a literal's do.
// Names are compared whole: "stat" leaves "fstat" alone.
void Faults::fail(std::string_view call, int error)
{
    beforeAny = [=](std::string_view made, std::string_view) { return made == call ? error : 0; };
}

// Each wrapper is named after the call it stands for, and hands its arguments on unchanged.
extern "C" {

// The types come from the system's headers, which keeps each declaration in step with its
// function. C linkage is needed because the linker matches these by their plain names.
decltype(renameat2) __real_renameat2;
decltype(linkat) __real_linkat;
decltype(unlinkat) __real_unlinkat;
decltype(fsync) __real_fsync;
decltype(sync) __real_sync;
decltype(ftruncate) __real_ftruncate;
decltype(copy_file_range) __real_copy_file_range;
decltype(write) __real_write;
decltype(utimensat) __real_utimensat;
decltype(openat) __real_openat;
decltype(mkdirat) __real_mkdirat;
decltype(mkdir) __real_mkdir;
decltype(fchmod) __real_fchmod;
decltype(fchmodat) __real_fchmodat;
decltype(fchown) __real_fchown;
decltype(fchownat) __real_fchownat;
decltype(futimens) __real_futimens;
decltype(symlinkat) __real_symlinkat;
decltype(mknodat) __real_mknodat;
decltype(fsetxattr) __real_fsetxattr;

decltype(fstatat) __real_fstatat;
decltype(fstat) __real_fstat;
decltype(stat) __real_stat;
decltype(lstat) __real_lstat;
decltype(statx) __real_statx;
decltype(faccessat) __real_faccessat;
decltype(access) __real_access;
decltype(readlinkat) __real_readlinkat;
decltype(flistxattr) __real_flistxattr;
decltype(fgetxattr) __real_fgetxattr;
decltype(read) __real_read;
decltype(fdopendir) __real_fdopendir;
decltype(readdir) __real_readdir;
decltype(closedir) __real_closedir;
decltype(close) __real_close;
decltype(lseek) __real_lseek;

int __wrap_renameat2(int fromBase, const char *from, int toBase, const char *to, unsigned flags)
{
    if (fails("renameat2", to, Changes))
        return -1;
    // A rename without flags still goes through. The hooks have been asked by now, so they also
    // see the renames refused here.
    if (flags != 0 && has(&Faults::lacksRenameFlags)) {
        const BusyScope scope;
        // EXDEV tells that the folders lie on different file systems, which no rename can cross,
        // and EINVAL that the flags are not supported.
        return failWith(isSameFileSystem(Location{from, fromBase}.parent(), Location{to, toBase}.parent()) ? EINVAL
                                                                                                           : EXDEV);
    }
    const int result = __real_renameat2(fromBase, spelledAsStored(fromBase, from).c_str(), toBase,
                                        spelledAsStored(toBase, to).c_str(), flags);
    if (result == 0) {
        // Only after the rename does the disk have the change time from which the cached one is
        // worked out. An exchange moves two items, and the one that was at \a to is now found at
        // \a from.
        cachedChangeTimes.keep(toBase, to);
        if (flags & RENAME_EXCHANGE)
            cachedChangeTimes.keep(fromBase, from);
    }
    return result;
}

int __wrap_linkat(int fromBase, const char *from, int toBase, const char *to, int flags)
{
    // Refused before the hooks are asked, so with this trait they do not see the call.
    if (has(&Faults::lacksHardLinks))
        return failWith(EPERM);
    return fails("linkat", to, Changes) ? -1 : __real_linkat(fromBase, from, toBase, to, flags);
}

int __wrap_unlinkat(int base, const char *path, int flags)
{
    return fails("unlinkat", path, Changes) ? -1 : __real_unlinkat(base, path, flags);
}

int __wrap_fsync(int file)
{
    return fails("fsync", Changes) ? -1 : __real_fsync(file);
}

// sync() cannot fail, but the hooks see it all the same.
void __wrap_sync()
{
    // The answer is dropped: an error from a hook reaches errno, and the real call is made
    // regardless.
    fails("sync", Changes);
    __real_sync();
}

int __wrap_ftruncate(int file, off_t size)
{
    return fails("ftruncate", Changes) ? -1 : __real_ftruncate(file, size);
}

ssize_t __wrap_copy_file_range(int from, off64_t *fromOffset, int to, off64_t *toOffset, size_t size, unsigned flags)
{
    // Goes to the hooks as a write, so that a test which fails writes catches a copy made by
    // either call.
    return fails("write", Changes) ? -1 : __real_copy_file_range(from, fromOffset, to, toOffset, size, flags);
}

ssize_t __wrap_write(int file, const void *bytes, size_t size)
{
    return fails("write", Changes) ? -1 : __real_write(file, bytes, size);
}

int __wrap_utimensat(int base, const char *path, const timespec times[2], int flags)
{
    return fails("utimensat", path, Changes) ? -1 : __real_utimensat(base, path, times, flags);
}

int __wrap_openat(int base, const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    // Without O_CREAT, an open is seen by beforeAny alone, even one for writing.
    return fails("openat", path, flags & O_CREAT ? Changes : Looks) ? -1 : __real_openat(base, path, flags, mode);
}

int __wrap_mkdirat(int base, const char *path, mode_t mode)
{
    return fails("mkdirat", path, Changes) ? -1 : __real_mkdirat(base, path, mode);
}

int __wrap_mkdir(const char *path, mode_t mode)
{
    return fails("mkdir", path, Changes) ? -1 : __real_mkdir(path, mode);
}

int __wrap_fchmod(int file, mode_t mode)
{
    return fails("fchmod", Changes) ? -1 : __real_fchmod(file, mode);
}

int __wrap_fchmodat(int base, const char *path, mode_t mode, int flags)
{
    return fails("fchmodat", path, Changes) ? -1 : __real_fchmodat(base, path, mode, flags);
}

int __wrap_fchown(int file, uid_t owner, gid_t group)
{
    return fails("fchown", Changes) ? -1 : __real_fchown(file, owner, group);
}

int __wrap_fchownat(int base, const char *path, uid_t owner, gid_t group, int flags)
{
    return fails("fchownat", path, Changes) ? -1 : __real_fchownat(base, path, owner, group, flags);
}

int __wrap_futimens(int file, const timespec times[2])
{
    return fails("futimens", Changes) ? -1 : __real_futimens(file, times);
}

int __wrap_symlinkat(const char *target, int base, const char *path)
{
    return fails("symlinkat", path, Changes) ? -1 : __real_symlinkat(target, base, path);
}

int __wrap_mknodat(int base, const char *path, mode_t mode, dev_t device)
{
    return fails("mknodat", path, Changes) ? -1 : __real_mknodat(base, path, mode, device);
}

// The attribute calls give the attribute's name in the place of a path.
int __wrap_fsetxattr(int file, const char *name, const void *value, size_t size, int flags)
{
    return fails("fsetxattr", name, Changes) ? -1 : __real_fsetxattr(file, name, value, size, flags);
}

// A status that is read tells the change time that a file system which reports it late still has.
int __wrap_fstatat(int base, const char *path, struct stat *status, int flags)
{
    // The hooks get the path as the program spelled it, the real call the spelling found on the
    // disk.
    if (fails("fstatat", path, Looks) || __real_fstatat(base, spelledAsStored(base, path).c_str(), status, flags) != 0)
        return -1;
    cachedChangeTimes.report(*status);
    return 0;
}

int __wrap_fstat(int file, struct stat *status)
{
    if (fails("fstat", Looks) || __real_fstat(file, status) != 0)
        return -1;
    cachedChangeTimes.report(*status);
    return 0;
}

int __wrap_stat(const char *path, struct stat *status)
{
    if (fails("stat", path, Looks) || __real_stat(path, status) != 0)
        return -1;
    cachedChangeTimes.report(*status);
    return 0;
}

int __wrap_lstat(const char *path, struct stat *status)
{
    if (fails("lstat", path, Looks) || __real_lstat(path, status) != 0)
        return -1;
    cachedChangeTimes.report(*status);
    return 0;
}

int __wrap_statx(int base, const char *path, int flags, unsigned mask, struct statx *status)
{
    if (fails("statx", path, Looks) || __real_statx(base, path, flags, mask, status) != 0)
        return -1;
    // Builds the device number that stat() gives as st_dev, so that the entries made by keep() are
    // found.
    const dev_t device = makedev(status->stx_dev_major, status->stx_dev_minor);
    if ((flags & AT_STATX_SYNC_TYPE) == AT_STATX_FORCE_SYNC) {
        cachedChangeTimes.forget(device, status->stx_ino);
    } else if (status->stx_mask & STATX_CTIME) {
        // The mask is checked first, since the field means nothing unless the system filled it in.
        // Without an entry in the cache, report() leaves the time alone and the same value is
        // written back.
        timespec time = {time_t(status->stx_ctime.tv_sec), long(status->stx_ctime.tv_nsec)};
        cachedChangeTimes.report(device, status->stx_ino, time);
        status->stx_ctime = {time.tv_sec, quint32(time.tv_nsec), 0};
    }
    return 0;
}

int __wrap_faccessat(int base, const char *path, int mode, int flags)
{
    return fails("faccessat", path, Looks) ? -1 : __real_faccessat(base, path, mode, flags);
}

int __wrap_access(const char *path, int mode)
{
    return fails("access", path, Looks) ? -1 : __real_access(path, mode);
}

ssize_t __wrap_readlinkat(int base, const char *path, char *buffer, size_t size)
{
    return fails("readlinkat", path, Looks) ? -1 : __real_readlinkat(base, path, buffer, size);
}

ssize_t __wrap_flistxattr(int file, char *names, size_t size)
{
    return fails("flistxattr", Looks) ? -1 : __real_flistxattr(file, names, size);
}

ssize_t __wrap_fgetxattr(int file, const char *name, void *value, size_t size)
{
    return fails("fgetxattr", name, Looks) ? -1 : __real_fgetxattr(file, name, value, size);
}

ssize_t __wrap_read(int file, void *bytes, size_t size)
{
    return fails("read", Looks) ? -1 : __real_read(file, bytes, size);
}

DIR *__wrap_fdopendir(int folder)
{
    // On failure the descriptor stays open and still belongs to the caller, as with the real
    // function.
    return fails("fdopendir", Looks) ? nullptr : __real_fdopendir(folder);
}

dirent *__wrap_readdir(DIR *stream)
{
    // At the end of a listing the real function also returns null but leaves errno as it was, so a
    // caller must set errno to 0 beforehand to tell the two apart.
    if (fails("readdir", Looks))
        return nullptr;
    dirent *entry = __real_readdir(stream);
    if (entry && has(&Faults::lacksEntryTypes))
        entry->d_type = DT_UNKNOWN;
    return entry;
}

// Whatever close() reports, the descriptor is closed.
int __wrap_closedir(DIR *stream)
{
    // Here and in close() the real call comes first, the reverse of the other wrappers: a failure
    // that a hook asks for is only a report and leaves nothing open.
    const int result = __real_closedir(stream);
    return fails("closedir", Looks) ? -1 : result;
}

int __wrap_close(int file)
{
    const int result = __real_close(file);
    return fails("close", Looks) ? -1 : result;
}

off_t __wrap_lseek(int file, off_t offset, int whence)
{
    return fails("lseek", Looks) ? -1 : __real_lseek(file, offset, whence);
}
}
