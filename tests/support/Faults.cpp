#include "support/Faults.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {

std::atomic<Faults *> active = nullptr;

bool has(bool Faults::*trait)
{
    return active && active.load()->*trait;
}

bool fails(std::string_view call, std::string_view path = {})
{
    const Faults *faults = active;
    const int error = faults && faults->before ? faults->before(call, path) : 0;
    if (error)
        errno = error;
    return error != 0;
}

int failWith(int error)
{
    errno = error;
    return -1;
}

/// The entry that a file system which ignores case would take \a path for.
Path spelledAsStored(int base, const char *path)
{
    const Location item = {path, base};
    if (has(&Faults::ignoresCase)) {
        if (const auto entries = readFolder(item.parent())) {
            for (const FolderEntry &entry : *entries) {
                if (foldedName(entry.name) == foldedName(fileName(path)))
                    return item.sibling(entry.name).path;
            }
        }
    }
    return path;
}

} // namespace

Faults::Faults()
{
    active = this;
}

Faults::~Faults()
{
    active = nullptr;
}

void Faults::fail(std::string_view call, int error)
{
    before = [=](std::string_view made, std::string_view) { return made == call ? error : 0; };
}

extern "C" {

decltype(renameat2) __real_renameat2;
decltype(linkat) __real_linkat;
decltype(unlinkat) __real_unlinkat;
decltype(fstatat) __real_fstatat;
decltype(fsync) __real_fsync;
decltype(copy_file_range) __real_copy_file_range;
decltype(write) __real_write;
decltype(utimensat) __real_utimensat;
decltype(lseek) __real_lseek;

int __wrap_renameat2(int fromBase, const char *from, int toBase, const char *to, unsigned flags)
{
    if (fails("renameat2", to))
        return -1;
    if (flags != 0 && has(&Faults::lacksRenameFlags))
        return failWith(isSameFileSystem(Location{from, fromBase}.parent(), Location{to, toBase}.parent()) ? EINVAL
                                                                                                           : EXDEV);
    return __real_renameat2(fromBase, spelledAsStored(fromBase, from).c_str(), toBase,
                            spelledAsStored(toBase, to).c_str(), flags);
}

int __wrap_linkat(int fromBase, const char *from, int toBase, const char *to, int flags)
{
    if (has(&Faults::lacksHardLinks))
        return failWith(EPERM);
    return fails("linkat", to) ? -1 : __real_linkat(fromBase, from, toBase, to, flags);
}

int __wrap_unlinkat(int base, const char *path, int flags)
{
    return fails("unlinkat", path) ? -1 : __real_unlinkat(base, path, flags);
}

int __wrap_fstatat(int base, const char *path, struct stat *status, int flags)
{
    return __real_fstatat(base, spelledAsStored(base, path).c_str(), status, flags);
}

int __wrap_fsync(int file)
{
    return fails("fsync") ? -1 : __real_fsync(file);
}

ssize_t __wrap_copy_file_range(int from, off64_t *fromOffset, int to, off64_t *toOffset, size_t size, unsigned flags)
{
    return fails("write") ? -1 : __real_copy_file_range(from, fromOffset, to, toOffset, size, flags);
}

ssize_t __wrap_write(int file, const void *bytes, size_t size)
{
    return fails("write") ? -1 : __real_write(file, bytes, size);
}

int __wrap_utimensat(int base, const char *path, const timespec times[2], int flags)
{
    return fails("utimensat", path) ? -1 : __real_utimensat(base, path, times, flags);
}

off_t __wrap_lseek(int file, off_t offset, int whence)
{
    return fails("lseek") ? -1 : __real_lseek(file, offset, whence);
}
}
