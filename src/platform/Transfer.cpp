#include "platform/Transfer.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <tuple>

#include <sys/xattr.h>

namespace {

enum class Durability { Cached, OnDisk };

/// Memory cards and some network shares have no owners or permissions. A copy to them is still a copy.
std::error_code unlessUnsupported(std::error_code error)
{
    const bool unsupported = error == std::errc::operation_not_permitted || error == std::errc::operation_not_supported
                             || error == std::errc::function_not_supported;
    return unsupported ? std::error_code() : error;
}

/// Copies up to \a length bytes from the position of \a from to that of \a to, or less where the source ends.
std::error_code copyRange(int from, int to, off_t length, bool &kernelCopies)
{
    constexpr off_t KernelChunk = off_t(1) << 30;
    while (kernelCopies && length > 0) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, size_t(std::min(length, KernelChunk)), 0);
        if (copied == 0)
            return {};
        // The kernel does not copy between all file systems. A real failure shows again below.
        kernelCopies = copied > 0;
        length -= std::max<ssize_t>(copied, 0);
    }

    constexpr size_t BufferSize = 256 * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
    while (length > 0) {
        const ssize_t got = TEMP_FAILURE_RETRY(::read(from, buffer.get(), size_t(std::min<off_t>(length, BufferSize))));
        if (got <= 0)
            return checked(got);
        if (const auto error = writeAll(to, {buffer.get(), got}))
            return error;
        length -= got;
    }
    return {};
}

/// Copies a file's data and leaves its holes unwritten, so that a disk image of a few used blocks stays that small.
std::error_code copyContent(int from, int to, off_t size)
{
    bool kernelCopies = true;
    off_t end = 0;
    for (off_t data; (data = ::lseek(from, end, SEEK_DATA)) >= 0;) {
        const off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || ::lseek(from, data, SEEK_SET) < 0 || ::lseek(to, data, SEEK_SET) < 0)
            return lastError();
        if (const auto error = copyRange(from, to, hole - data, kernelCopies))
            return error;
        end = hole;
    }
    if (errno != ENXIO) {
        // Without a way to find the holes, every byte is data.
        const bool unsupported = errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS;
        if (!unsupported)
            return lastError();
        return copyRange(from, to, std::numeric_limits<off_t>::max(), kernelCopies);
    }
    // A hole at the end has no data to write, so only the size makes it.
    return end < size ? checked(::ftruncate(to, size)) : std::error_code();
}

/// Where the target cannot hold an attribute of the source, the copy is still a copy, as `cp -a` has it.
bool isUnsupported(std::error_code error, std::string_view name)
{
    // Only the superuser may set these; anyone else copies them as little as the system lets them.
    const bool isGuarded = name.starts_with("trusted.") || name.starts_with("security.");
    return error == std::errc::operation_not_supported || (isGuarded && error == std::errc::operation_not_permitted);
}

/// Reads a list or a value whose size is asked first. It may grow before it is read; then it is asked again.
template <typename Read>
Expected<std::string> readSized(Read read)
{
    constexpr int Tries = 4;
    for (int tries = 0; tries < Tries; ++tries) {
        const ssize_t size = read(nullptr, 0);
        if (size <= 0)
            return size == 0 ? std::string() : Expected<std::string>(lastError());
        std::string bytes(size, '\0');
        const ssize_t count = read(bytes.data(), bytes.size());
        if (count >= 0) {
            bytes.resize(count);
            return bytes;
        }
        if (errno != ERANGE)
            return lastError();
    }
    return make_error_code(FileError::ChangedMeanwhile);
}

/// Tags, comments and access lists go along where the target can hold them. Returns why one did not; the others
/// are copied all the same.
std::error_code copyExtendedAttributes(int from, int to)
{
    const auto names = readSized([&](char *buffer, size_t size) { return ::flistxattr(from, buffer, size); });
    if (!names)
        return isUnsupported(names.error(), {}) ? std::error_code() : names.error();

    std::error_code firstError;
    for (const char *name = names->c_str(); name < names->c_str() + names->size(); name += std::strlen(name) + 1) {
        const auto value = readSized([&](char *buffer, size_t size) { return ::fgetxattr(from, name, buffer, size); });
        if (value.error() == std::errc::no_message_available)
            continue; // It went after it was listed.
        std::error_code error = value ? checked(::fsetxattr(to, name, value->data(), value->size(), 0)) : value.error();
        if (error && !isUnsupported(error, name) && !firstError)
            firstError = error;
    }
    return firstError;
}

/// Copies one item, and all that it holds, to a name that is still free.
class TreeCopier
{
public:
    explicit TreeCopier(Durability durability)
        : m_durability(durability)
    {
    }

    std::error_code copy(const Location &from, const Location &to, const ItemStatus &status)
    {
        return copyEntry(from, to, status);
    }

    /// Why some extended attributes did not go along, for the first item that lacks some, or that files which are
    /// linked in the source are separate in the copy.
    std::error_code attributeError() const { return m_attributeError; }

private:
    using ItemKey = std::pair<dev_t, ino_t>;

    /// A folder of the copy that is being filled, and its path below the copy.
    struct OpenFolder
    {
        int descriptor;
        Path within;
    };

    std::error_code copyEntry(const Location &from, const Location &to, const ItemStatus &status)
    {
        if (S_ISREG(status.st_mode))
            return status.st_nlink > 1 ? copyLinkedFile(from, to, status) : copyFile(from, to);
        return S_ISDIR(status.st_mode) ? copyFolder(from, to, status) : copyNode(from, to, status);
    }

    /// A file with several names in the copied tree is copied once and given its other names there, so that the
    /// copy, and the tree that an undo moves back, are linked as the source is.
    std::error_code copyLinkedFile(const Location &from, const Location &to, const ItemStatus &status)
    {
        const ItemKey key = {status.st_dev, status.st_ino};
        if (const auto first = m_firstCopies.find(key); first != m_firstCopies.end()) {
            const std::error_code error = linkToCopy(first->second, to);
            if (!error)
                return {};
            // Where the target can't link, or no more to this file, a copy of its own keeps the data. The tree is
            // no longer linked as its source is, though, and the row must say so.
            if (!m_attributeError)
                m_attributeError = FileError::LinksNotKept;
        }
        const std::error_code error = copyFile(from, to);
        if (!error)
            m_firstCopies.try_emplace(key, m_within);
        return error;
    }

    /// Gives the file copied to \a copied, a path below the copy, the new name \a to. It is reached from the nearest
    /// open folder of the copy that holds it, one folder at a time, so that depth plays no part.
    std::error_code linkToCopy(std::string_view copied, const Location &to) const
    {
        const auto holder = std::ranges::find_if(m_openFolders | std::views::reverse, [&](const OpenFolder &folder) {
            return copied.starts_with(folder.within + '/');
        });
        if (holder == m_openFolders.rend())
            return make_error_code(std::errc::no_such_file_or_directory);
        copied.remove_prefix(holder->within.size() + 1);

        std::optional<FileDescriptor> folder;
        int base = holder->descriptor;
        for (size_t slash; (slash = copied.find('/')) != std::string_view::npos; copied.remove_prefix(slash + 1)) {
            auto inner = openItem({Path(copied.substr(0, slash)), base}, O_PATH | O_DIRECTORY | O_NOFOLLOW);
            if (!inner)
                return inner.error();
            folder.emplace(std::move(*inner));
            base = folder->get();
        }
        return checked(::linkat(base, Path(copied).c_str(), to.base, to.path.c_str(), 0));
    }

    std::error_code copyFile(const Location &from, const Location &to)
    {
        const auto source = openItem(from, O_RDONLY | O_NOFOLLOW);
        if (!source)
            return source.error();
        ItemStatus status;
        if (::fstat(source->get(), &status) != 0)
            return lastError();
        if (!S_ISREG(status.st_mode))
            return FileError::ChangedMeanwhile;

        auto target = openItem(to, O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        if (!target)
            return target.error();
        if (const auto error = copyContent(source->get(), target->get(), status.st_size))
            return error;
        return finish(source->get(), std::move(*target), status);
    }

    std::error_code copyFolder(const Location &from, const Location &to, const ItemStatus &status)
    {
        // A second mount can hide from every comparison of paths that the copy lies inside its source, or make a
        // folder hold itself, which would be copied until the descriptors or the disk run out.
        if (m_top && isSameItem(status, *m_top))
            return FileError::IntoItself;
        if (std::ranges::any_of(m_sourceFolders, [&](const ItemStatus &outer) { return isSameItem(status, outer); }))
            return FileError::LeadsBack;
        m_sourceFolders.push_back(status);
        const auto leave = qScopeGuard([this] { m_sourceFolders.pop_back(); });

        const auto source = openItem(from, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (!source)
            return source.error();
        const auto entries = readFolder({".", source->get()});
        if (!entries)
            return entries.error();
        if (::mkdirat(to.base, to.path.c_str(), S_IRWXU) != 0)
            return lastError();
        auto target = openItem(to, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (!target)
            return target.error();
        if (!m_top && ::fstat(target->get(), &m_top.emplace()) != 0)
            return lastError();
        m_openFolders.push_back({target->get(), m_within});
        const auto filled = qScopeGuard([this] { m_openFolders.pop_back(); });

        for (const FolderEntry &entry : *entries) {
            const Location inner = {entry.name, source->get()};
            const auto innerStatus = statusOf(inner);
            const size_t depth = m_within.size();
            m_within.append("/").append(entry.name);
            const std::error_code error =
                innerStatus ? copyEntry(inner, {entry.name, target->get()}, *innerStatus) : innerStatus.error();
            m_within.resize(depth);
            if (error) {
                // The folder is still there. That a part of it went while it was copied is another matter.
                const bool entryWent = error == std::errc::no_such_file_or_directory && !statusOf(inner);
                return entryWent ? FileError::ChangedMeanwhile : error;
            }
        }
        return finish(source->get(), std::move(*target), status);
    }

    /// Links, pipes, sockets and devices are made anew and never opened.
    static std::error_code copyNode(const Location &from, const Location &to, const ItemStatus &status)
    {
        const char *const path = to.path.c_str();
        if (S_ISLNK(status.st_mode)) {
            std::array<char, PATH_MAX + 1> linked = {};
            if (::readlinkat(from.base, from.path.c_str(), linked.data(), PATH_MAX) < 0
                || ::symlinkat(linked.data(), to.base, path) != 0)
                return lastError();
        } else if (::mknodat(to.base, path, status.st_mode, status.st_rdev) != 0
                   || ::fchmodat(to.base, path, status.st_mode & ACCESSPERMS, 0) != 0) {
            return lastError();
        }
        std::ignore = ::fchownat(to.base, path, status.st_uid, status.st_gid, AT_SYMLINK_NOFOLLOW);
        return unlessUnsupported(setModificationTime(to, status.st_mtim));
    }

    std::error_code finish(int source, FileDescriptor target, const ItemStatus &status)
    {
        // A program must not come to run with the rights of whoever copied it.
        const bool keptOwner = ::fchown(target.get(), status.st_uid, status.st_gid) == 0;
        const mode_t mode = status.st_mode & (keptOwner ? ALLPERMS : ACCESSPERMS | S_ISVTX);
        const timespec times[] = {status.st_atim, status.st_mtim};

        if (const auto error = copyExtendedAttributes(source, target.get()); !m_attributeError)
            m_attributeError = error;
        if (const auto error = unlessUnsupported(checked(::fchmod(target.get(), mode))))
            return error;
        if (const auto error = unlessUnsupported(checked(::futimens(target.get(), times))))
            return error;
        if (m_durability == Durability::OnDisk) {
            if (const auto error =
                    S_ISDIR(status.st_mode) ? syncFolder({".", target.get()}) : checked(::fsync(target.get())))
                return error;
        }
        return target.close();
    }

    Durability m_durability;
    std::optional<ItemStatus> m_top;         ///< the outermost folder of the copy
    std::vector<ItemStatus> m_sourceFolders; ///< the folder being copied and those that hold it
    std::vector<OpenFolder> m_openFolders;   ///< the folder of the copy being filled and those that hold it
    Path m_within;                           ///< the path of the entry being copied, below the copy
    std::map<ItemKey, Path> m_firstCopies;   ///< of files with several names, by the path below the copy
    std::error_code m_attributeError;
};

Outcome renameItem(const Location &from, const Location &to, const TransferOptions &options)
{
    return options.replaceFile ? renameReplacingFile(from, to) : Outcome::of(renameWithoutReplacing(from, to));
}

std::error_code checkUnchanged(const Location &item, Fingerprint former)
{
    const auto print = fingerprintOf(item);
    return print && *print != former ? FileError::ChangedMeanwhile : print.error();
}

/// A file that a folder was to replace, and that could be neither deleted nor given its name back, has the copy's
/// hidden name: beside the copy, where no sweep takes it, or in the staging folder, which the job deletes. It gets a
/// visible name beside the copy, where the user finds it. Only if that fails is it deleted, as the user agreed, and
/// if that fails as well it stays where it is.
void keepReplacedFile(const Location &file, const Location &copy, bool besideCopy, std::error_code reason,
                      Copied &copied)
{
    std::string name = visibleTemporaryName(fileName(copy.path));
    if (!renameWithoutReplacing(file, copy.sibling(name))) {
        copied.replacedFileError = reason;
        copied.replacedFileName = std::move(name);
    } else if (!removeItem(file).done) {
        copied.replacedFileError = reason;
        if (besideCopy)
            copied.replacedFileName = fileName(file.path);
    }
}

Expected<Copied> copyThroughStage(const Location &from, const Location &to, const TransferOptions &options,
                                  Durability durability)
{
    const auto status = statusOf(from);
    if (!status)
        return status.error();
    // This only spares a copy that would be in vain. What keeps the name's holder safe is the rename below.
    const auto holder = statusOf(to);
    if (!options.replaceFile && holder)
        return make_error_code(std::errc::file_exists);
    if (holder.error() == std::errc::filename_too_long)
        return holder.error();
    const auto print = fingerprintOf(from);
    if (!print)
        return print.error();

    // A read-only folder can be renamed, but it cannot be moved out of the staging folder.
    const bool besideTarget =
        options.stagingFolder.empty() || (S_ISDIR(status->st_mode) && !(status->st_mode & S_IWUSR));
    const Location staged = besideTarget ? to.sibling(hiddenTemporaryName())
                                         : Location{childPath(options.stagingFolder, hiddenTemporaryName())};
    auto discard = qScopeGuard([&] { std::ignore = removeItem(staged); });

    TreeCopier copier(durability);
    if (const auto error = copier.copy(from, staged, *status))
        return error;
    if (const auto error = checkUnchanged(from, *print))
        return error;
    const Outcome renamed = renameItem(staged, to, options);
    if (!renamed.done)
        return renamed.error;
    discard.dismiss();
    Copied copied = {*print, copier.attributeError()};
    if (renamed.replacedFileError)
        keepReplacedFile(staged, to, besideTarget, renamed.replacedFileError, copied);
    return copied;
}

Outcome moveByCopying(const Location &from, const Location &to, const TransferOptions &options)
{
    // Learn now that the source could not go, while no file has been replaced.
    if (::faccessat(from.base, from.parent().path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return Outcome::of(lastError());

    // The copy must be on disk before the source goes, or a power cut loses both.
    const auto copied = copyThroughStage(from, to, options, Durability::OnDisk);
    if (!copied)
        return Outcome::of(copied.error());
    std::error_code error = syncFolder(to.parent());
    if (!error)
        error = checkUnchanged(from, copied->source);

    const Outcome removal = error ? Outcome::of(error) : removeItem(from);
    // The copy is taken back only when it replaced nothing and the source is certain to be whole.
    if (!removal.done && !options.replaceFile && !checkUnchanged(from, copied->source) && removeItem(to).done)
        return Outcome::of(removal.error);
    Outcome moved = copied->outcome();
    moved.error = removal.error;
    // A source that could be deleted only in part has been hidden.
    moved.hiddenRemains = removal.hiddenRemains;
    return moved;
}

} // namespace

Expected<Copied> copyItem(const Location &from, const Location &to, const TransferOptions &options)
{
    return copyThroughStage(from, to, options, options.replaceFile ? Durability::OnDisk : Durability::Cached);
}

Outcome moveItem(const Location &from, const Location &to, const TransferOptions &options)
{
    const Outcome renamed = renameItem(from, to, options);
    return renamed.error == std::errc::cross_device_link ? moveByCopying(from, to, options) : renamed;
}
