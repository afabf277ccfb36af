#include "platform/FileSystem.h"

#include <QHashFunctions>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>

#include <dirent.h>
#include <sys/sysmacros.h>

namespace {

constexpr std::string_view HiddenTemporaryPrefix = ".tobrindel-";
/// A 64-bit number in base 36, with leading zeros: so that a temporary name of ours can be told by its form alone.
constexpr size_t TokenLength = 13;

std::string randomToken()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 36)
        .rightJustified(TokenLength, '0')
        .toStdString();
}

[[nodiscard]] std::error_code renameItem(const Location &from, const Location &to, unsigned flags = 0)
{
    return checked(::renameat2(from.base, from.path.c_str(), to.base, to.path.c_str(), flags));
}

[[nodiscard]] std::error_code unlinkItem(const Location &item, bool isFolder = false)
{
    return checked(::unlinkat(item.base, item.path.c_str(), isFolder ? AT_REMOVEDIR : 0));
}

bool lacksRenameFlags(std::error_code error)
{
    return error == std::errc::invalid_argument || error == std::errc::function_not_supported
           || error == std::errc::operation_not_supported;
}

/// Takes the new name with a call that fails when the name exists, and only then lets go of the old one.
std::error_code renameByClaimingName(const Location &from, const Location &to)
{
    const auto status = statusOf(from);
    if (!status)
        return status.error();
    const bool isFolder = S_ISDIR(status->st_mode);

    if (!isFolder && ::linkat(from.base, from.path.c_str(), to.base, to.path.c_str(), 0) == 0) {
        const std::error_code error = unlinkItem(from);
        // A network file system may report an unlink that did happen. Unless the old name is certain to be there,
        // the new one is the item's only name, and it stays.
        if (!error || !statusOf(from))
            return {};
        // Should the new name stay as well, the item has two, and no one may read that it kept its old one alone.
        return unlinkItem(to) ? make_error_code(FileError::BothNames) : error;
    }

    // Without hard links, an empty stand-in of our own holds the name until the item replaces it.
    const std::error_code refusal = isFolder ? checked(::mkdirat(to.base, to.path.c_str(), S_IRWXU))
                                             : openItem(to, O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR).error();
    if (refusal)
        return refusal;
    const std::error_code error = renameItem(from, to);
    // A network file system may report a rename that did happen. Unless the item is certain to be where it was, what
    // has the new name may be the item itself, and it stays.
    if (error && statusOf(from))
        std::ignore = unlinkItem(to, isFolder); // If the empty stand-in stays, it holds nothing but a name.
    return error;
}

/// rename() does nothing when both names lead to one file. They may be two hard links, or one entry under two
/// spellings, which must not be unlinked. Moving the old name aside tells which.
std::error_code renameOntoSameFile(const Location &from, const Location &to)
{
    const Location aside = from.sibling(visibleTemporaryName(fileName(from.path)));
    if (const auto error = renameWithoutReplacing(from, aside))
        return error;
    std::error_code error = renameWithoutReplacing(aside, to);
    if (error == std::errc::file_exists)
        error = unlinkItem(aside);
    if (error)
        std::ignore = renameWithoutReplacing(aside, from);
    return error;
}

/// rename() refuses to put a folder in the place of a file.
Outcome renameFolderOntoFile(const Location &folder, const Location &file)
{
    if (const auto error = renameItem(folder, file, RENAME_EXCHANGE))
        return Outcome::of(lacksRenameFlags(error) ? make_error_code(std::errc::file_exists) : error);
    const std::error_code error = unlinkItem(folder);
    if (error && renameItem(folder, file, RENAME_EXCHANGE))
        return {true, {}, {}, error}; // The folder has its new name for good, and the file lives on under the old one.
    return Outcome::of(error);
}

std::error_code removeTree(const Location &item, bool isFolder)
{
    if (isFolder) {
        // A read-only folder would not let go of its entries. If this fails, what follows tells why.
        if (!isWritableFolder(item))
            ::fchmodat(item.base, item.path.c_str(), S_IRWXU, AT_SYMLINK_NOFOLLOW);
        if (const auto error = emptyFolder(item))
            return error;
    }
    return unlinkItem(item, isFolder);
}

/// Deletes the entries of \a folder that \a chosen picks, each with all that it holds.
template <typename Choice>
std::error_code removeEntries(const Location &folder, Choice chosen)
{
    const auto descriptor = openItem(folder, O_PATH | O_DIRECTORY | O_NOFOLLOW);
    if (!descriptor)
        return descriptor.error();
    const auto entries = readFolder({".", descriptor->get()});
    if (!entries)
        return entries.error();

    std::error_code firstError;
    for (const FolderEntry &entry : *entries) {
        if (!chosen(std::string_view(entry.name)))
            continue;
        const std::error_code error = removeTree({entry.name, descriptor->get()}, entry.isFolder);
        firstError = firstError ? firstError : error;
    }
    return firstError;
}

/// The status of \a item as its file system has it now. A mount that keeps attributes for a while, as FUSE and NFS
/// do, reports until they time out a change time of its own for an item that has just been renamed, and the
/// fingerprint of a new copy would differ from every later one.
Expected<ItemStatus> currentStatusOf(const Location &item)
{
    constexpr unsigned Fields = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    struct statx status = {};
    if (::statx(item.base, item.path.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, Fields, &status) != 0) {
        // Where a sandbox refuses the call, the usual status is right at least for local file systems. Its filter may
        // say EPERM, which the call itself never gives: a refused permission is EACCES.
        return errno == ENOSYS || errno == EPERM ? statusOf(item) : Expected<ItemStatus>(lastError());
    }
    ItemStatus current = {};
    current.st_dev = makedev(status.stx_dev_major, status.stx_dev_minor);
    current.st_ino = status.stx_ino;
    current.st_mode = status.stx_mode;
    current.st_size = off_t(status.stx_size);
    current.st_mtim = {time_t(status.stx_mtime.tv_sec), long(status.stx_mtime.tv_nsec)};
    current.st_ctim = {time_t(status.stx_ctime.tv_sec), long(status.stx_ctime.tv_nsec)};
    return current;
}

/// The fingerprint of \a item, which \a outerFolders hold one inside the other. Entries are reached from their
/// folder, so that no path grows with the depth of the tree.
Expected<Fingerprint> fingerprintWithin(const Location &item, std::vector<ItemStatus> &outerFolders)
{
    const auto status = currentStatusOf(item);
    if (!status)
        return status.error();
    Fingerprint print = qHashMulti(0, status->st_mode, status->st_size, status->st_mtim.tv_sec, status->st_mtim.tv_nsec,
                                   status->st_ctim.tv_sec, status->st_ctim.tv_nsec);
    if (!S_ISDIR(status->st_mode))
        return print;

    // A second mount can make a folder hold itself, and then there is no end to sum up.
    if (std::ranges::any_of(outerFolders, [&](const ItemStatus &outer) { return isSameItem(*status, outer); }))
        return make_error_code(FileError::LeadsBack);
    const auto folder = openItem(item, O_PATH | O_DIRECTORY | O_NOFOLLOW);
    if (!folder)
        return folder.error();
    const auto entries = readFolder({".", folder->get()});
    if (!entries)
        return entries.error();
    outerFolders.push_back(*status);
    const auto leave = qScopeGuard([&] { outerFolders.pop_back(); });
    for (const FolderEntry &entry : *entries) {
        const auto inner = fingerprintWithin({entry.name, folder->get()}, outerFolders);
        if (!inner)
            return inner;
        print += qHash(QByteArrayView(entry.name), *inner); // A sum, so that the order of the entries plays no part.
    }
    return print;
}

} // namespace

Location Location::sibling(std::string_view name) const
{
    return {path.substr(0, path.rfind('/') + 1).append(name), base};
}

Expected<FileDescriptor> openItem(const Location &item, int flags, mode_t mode)
{
    // Without O_NONBLOCK, a pipe in the place of the expected file would hold us for ever.
    const int descriptor = ::openat(item.base, item.path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    if (descriptor < 0)
        return lastError();
    return FileDescriptor(descriptor);
}

Expected<ItemStatus> statusOf(const Location &item)
{
    ItemStatus status;
    if (::fstatat(item.base, item.path.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return lastError();
    return status;
}

bool isSameItem(const ItemStatus &one, const ItemStatus &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool isWritableFolder(const Location &item)
{
    const auto status = statusOf(item);
    return status && S_ISDIR(status->st_mode)
           && ::faccessat(item.base, item.path.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) == 0;
}

bool isSameFileSystem(const Location &folder, const Location &otherFolder)
{
    // Two mounts of one device count as different, because rename() treats them so.
    const auto mountOf = [](const Location &item) -> std::optional<std::tuple<quint32, quint32, quint64>> {
        struct statx status = {};
        if (::statx(item.base, item.path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &status) != 0)
            return {};
        return {{status.stx_dev_major, status.stx_dev_minor, status.stx_mnt_id}};
    };
    const auto mount = mountOf(folder);
    return mount && mount == mountOf(otherFolder);
}

Expected<std::vector<FolderEntry>> readFolder(const Location &folder)
{
    auto descriptor = openItem(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!descriptor)
        return descriptor.error();
    const auto closeStream = [](DIR *stream) { ::closedir(stream); };
    const std::unique_ptr<DIR, decltype(closeStream)> stream(::fdopendir(descriptor->get()));
    if (!stream)
        return lastError();
    const int base = (*descriptor).release();

    std::vector<FolderEntry> entries;
    while (true) {
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (!entry)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            // Some file systems do not say what an entry is. One that can not be looked at would be taken for what it
            // may not be, so the folder counts as unread; one that went meanwhile is no longer in it.
            const auto status = statusOf({entry->d_name, base});
            if (!status && status.error() == std::errc::no_such_file_or_directory)
                continue;
            if (!status)
                return status.error();
            isFolder = S_ISDIR(status->st_mode);
        }
        entries.push_back({std::string(name), isFolder});
    }
    if (errno != 0)
        return lastError();
    return entries;
}

std::string hiddenTemporaryName()
{
    return std::string(HiddenTemporaryPrefix) + randomToken();
}

bool isHiddenTemporaryName(std::string_view name)
{
    if (!name.starts_with(HiddenTemporaryPrefix) || name.size() != HiddenTemporaryPrefix.size() + TokenLength)
        return false;
    name.remove_prefix(HiddenTemporaryPrefix.size());
    return std::ranges::all_of(name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

std::string visibleTemporaryName(std::string_view name)
{
    constexpr size_t LongestKeptName = 200;
    std::string temporary = "Tobrindel-" + randomToken();
    if (name.size() <= LongestKeptName)
        temporary.append("-").append(name);
    return temporary;
}

std::error_code renameWithoutReplacing(const Location &from, const Location &to)
{
    const std::error_code error = renameItem(from, to, RENAME_NOREPLACE);
    return error && lacksRenameFlags(error) ? renameByClaimingName(from, to) : error;
}

Outcome renameReplacingFile(const Location &from, const Location &to)
{
    const auto item = statusOf(from);
    if (!item)
        return Outcome::of(item.error());
    const auto replaced = statusOf(to);
    // What could not be looked at is not replaced, and why is told rather than that the name is taken.
    if (!replaced && replaced.error() != std::errc::no_such_file_or_directory)
        return Outcome::of(replaced.error());
    if (!replaced || S_ISDIR(replaced->st_mode))
        return Outcome::of(renameWithoutReplacing(from, to));
    if (isSameItem(*item, *replaced))
        return Outcome::of(renameOntoSameFile(from, to));
    return S_ISDIR(item->st_mode) ? renameFolderOntoFile(from, to) : Outcome::of(renameItem(from, to));
}

std::error_code setModificationTime(const Location &item, timespec time)
{
    const timespec times[] = {{0, UTIME_OMIT}, time};
    return checked(::utimensat(item.base, item.path.c_str(), times, AT_SYMLINK_NOFOLLOW));
}

std::error_code writeAll(int descriptor, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(::write(descriptor, bytes.data(), bytes.size()));
        if (written < 0)
            return lastError();
        bytes = bytes.sliced(written);
    }
    return {};
}

std::error_code syncFolder(const Location &folder)
{
    const auto descriptor = openItem(folder, O_RDONLY | O_DIRECTORY);
    if (descriptor.error() == std::errc::permission_denied) {
        ::sync(); // A folder that may be written but not read can only be flushed along with everything else.
        return {};
    }
    if (!descriptor)
        return descriptor.error();
    const std::error_code error = checked(::fsync(descriptor->get()));
    // Some file systems write their folders through and have nothing to flush.
    return error == std::errc::invalid_argument ? std::error_code() : error;
}

Outcome removeItem(const Location &item)
{
    const auto status = statusOf(item);
    if (!status)
        return Outcome::of(status.error());
    if (!S_ISDIR(status->st_mode))
        return Outcome::of(unlinkItem(item));
    // A name of ours is hidden already, and a second one would be lost to whoever knows the first.
    if (isHiddenTemporaryName(fileName(item.path)))
        return Outcome::of(removeTree(item, true));

    const Location hidden = item.sibling(hiddenTemporaryName());
    if (const auto error = renameWithoutReplacing(item, hidden))
        return Outcome::of(error);
    Outcome removed = {true, removeTree(hidden, true), {}, {}};
    if (removed.error)
        removed.hiddenRemains = fileName(hidden.path);
    return removed;
}

std::error_code emptyFolder(const Location &folder)
{
    return removeEntries(folder, [](std::string_view) { return true; });
}

std::error_code removeTemporaryItems(const Location &folder, const std::function<bool(std::string_view)> &spared)
{
    return removeEntries(
        folder, [&](std::string_view name) { return isHiddenTemporaryName(name) && !(spared && spared(name)); });
}

Expected<Fingerprint> fingerprintOf(const Location &item)
{
    std::vector<ItemStatus> outerFolders;
    return fingerprintWithin(item, outerFolders);
}
