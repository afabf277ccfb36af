#include "platform/WholeFile.h"

#include "platform/FileSystem.h"

#include <array>
#include <filesystem>
#include <tuple>

namespace {

/// The end of a chain of links, whether something is there or not.
Expected<Path> linkTarget(std::filesystem::path path)
{
    constexpr int LongestChain = 40;
    for (int link = 0; link < LongestChain; ++link) {
        std::error_code notALink;
        const std::filesystem::path target = std::filesystem::read_symlink(path, notALink);
        if (notALink)
            return path.native();
        path = path.parent_path() / target;
    }
    return make_error_code(std::errc::too_many_symbolic_link_levels);
}

std::error_code writeNewFile(const Location &file, QByteArrayView content, const Expected<ItemStatus> &former)
{
    auto descriptor = openItem(file, O_WRONLY | O_CREAT | O_EXCL, DEFFILEMODE);
    if (!descriptor)
        return descriptor.error();
    // The file keeps the permissions that the user gave it: one kept private must not become readable to all. A disk
    // without permissions has none to keep.
    if (former) {
        const std::error_code error = checked(::fchmod(descriptor->get(), former->st_mode & ACCESSPERMS));
        if (error && error != std::errc::operation_not_permitted && error != std::errc::operation_not_supported)
            return error;
    }
    if (const auto error = writeAll(descriptor->get(), content))
        return error;
    if (::fsync(descriptor->get()) != 0)
        return lastError();
    return (*descriptor).close();
}

} // namespace

Expected<QByteArray> readWholeFile(const Path &path, qsizetype sizeLimit)
{
    ItemStatus status;
    if (::stat(path.c_str(), &status) != 0)
        return lastError();
    if (!S_ISREG(status.st_mode))
        return make_error_code(FileError::NotRegularFile);
    const auto descriptor = openItem({path}, O_RDONLY);
    if (!descriptor)
        return descriptor.error();

    QByteArray content;
    std::array<char, 16 * 1024> buffer;
    while (std::max<qint64>(status.st_size, content.size()) <= sizeLimit) {
        const ssize_t count = TEMP_FAILURE_RETRY(::read(descriptor->get(), buffer.data(), buffer.size()));
        if (count < 0)
            return lastError();
        if (count == 0)
            return content;
        content.append(buffer.data(), count);
    }
    return make_error_code(std::errc::file_too_large);
}

std::error_code writeWholeFile(const Path &path, QByteArrayView content)
{
    const auto target = linkTarget(path);
    if (!target)
        return target.error();
    const Location file = {*target};
    const auto former = statusOf(file);
    if (former && !S_ISREG(former->st_mode))
        return FileError::NotRegularFile;
    // A rename would get past the write protection that the user gave the file.
    if (former && ::access(target->c_str(), W_OK) != 0)
        return lastError();

    const Location staged = file.sibling(hiddenTemporaryName());
    std::error_code error = writeNewFile(staged, content, former);
    if (!error)
        error = renameReplacingFile(staged, file).error;
    if (error)
        std::ignore = removeItem(staged);
    return error;
}
