/*
 * Takes paths apart, resolves them, and reads them from text, URI lists and the environment.
 * itemPath() resolves the folders before an item but keeps a link at the end, where
 * canonicalPath() follows that too. Both turn to resolveStepByStep() only when the system finds a
 * path too long. That walk holds the folder reached so far open and keeps a stack of the steps
 * still to take.
 */
#include "platform/Paths.h"

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <QDir>
#include <QSysInfo>

#include <array>
#include <filesystem>
#include <optional>

#include <climits>
#include <sys/stat.h>

namespace {

/// Puts the steps of \a path on top of \a steps, its first step last.
void pushSteps(std::string_view path, std::vector<std::string> &steps)
{
    for (size_t end = path.size(); end > 0;) {
        const size_t slash = path.rfind('/', end - 1);
        const size_t begin = slash == path.npos ? 0 : slash + 1;
        // Doubled or trailing slashes leave empty steps, which are skipped: "a//b" pushes "b",
        // then "a".
        if (begin < end)
            steps.emplace_back(path.substr(begin, end - begin));
        end = slash == path.npos ? 0 : slash;
    }
}

/// Resolves \a path as realpath() does, for a path that is too long for the system to take whole. Each step is taken
/// from the folder before it, so only a link's own target has to fit. With \a followLastLink false, a link at the end
/// stays the link.
Expected<Path> resolveStepByStep(const Path &path, bool followLastLink)
{
    constexpr int MostLinks = 40; // as many as the system follows in one path

    Path resolved;
    std::optional<FileDescriptor> folder;
    const auto startAt = [&](Path start) -> std::error_code {
        auto opened = openItem({start}, O_PATH | O_DIRECTORY);
        if (!opened)
            return opened.error();
        folder.emplace(std::move(*opened));
        resolved = std::move(start);
        return {};
    };

    std::error_code error;
    const Path start = path.starts_with('/') ? Path("/") : Path(std::filesystem::current_path(error));
    if (!error)
        error = startAt(start);
    if (error)
        return error;
    std::vector<std::string> steps;
    pushSteps(path, steps);
    // A path that ends in "/" names a folder.
    if (path.ends_with('/'))
        steps.insert(steps.begin(), ".");
    for (int links = 0; !steps.empty();) {
        const std::string step = std::move(steps.back());
        steps.pop_back();
        if (step == ".")
            continue;
        if (step == "..") {
            // The folders so far are no links, so the one above is the one that the path names.
            auto above = openItem({"..", folder->get()}, O_PATH | O_DIRECTORY);
            if (!above)
                return above.error();
            folder.emplace(std::move(*above));
            // At the root both stay in place: ".." opened from "/" is "/", and so is
            // parentPath("/").
            resolved = parentPath(resolved);
            continue;
        }

        const auto status = statusOf({step, folder->get()});
        if (!status)
            return status.error();
        // After a path that ends in "/", a "." still lies below the last name, so a link there is
        // followed even when followLastLink is false.
        if (S_ISLNK(status->st_mode) && (followLastLink || !steps.empty())) {
            // The count spans the whole walk, so links that lead to each other end in an error and
            // not in an endless loop.
            if (++links > MostLinks)
                return make_error_code(std::errc::too_many_symbolic_link_levels);
            std::array<char, PATH_MAX> target;
            const ssize_t size = ::readlinkat(folder->get(), step.c_str(), target.data(), target.size());
            if (size < 0)
                return lastError();
            // readlinkat() cuts a long target short without an error, so a full buffer may hold
            // only a part.
            if (size_t(size) == target.size())
                return make_error_code(std::errc::filename_too_long);
            const std::string_view linked(target.data(), size_t(size));
            // The target's steps go before those still left: a link to "x/y" with "z" to come
            // continues with x, y, z. A relative target counts from the folder that is still open.
            pushSteps(linked, steps);
            if (linked.starts_with('/')) {
                if (const std::error_code restart = startAt("/"))
                    return restart;
            }
            continue;
        }
        // The last item is not opened, so it may be a file or a link that is kept.
        if (steps.empty())
            return childPath(resolved, step);
        if (!S_ISDIR(status->st_mode))
            return make_error_code(std::errc::not_a_directory);
        auto inner = openItem({step, folder->get()}, O_PATH | O_DIRECTORY | O_NOFOLLOW);
        if (!inner)
            return inner.error();
        folder.emplace(std::move(*inner));
        resolved = childPath(resolved, step);
    }
    return resolved;
}

} // namespace

Path childPath(std::string_view folder, std::string_view name)
{
    Path path(folder);
    if (!path.ends_with('/'))
        path += '/';
    return path.append(name);
}

Path parentPath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // "/a/b" gives "/a", "/a" gives "/" since at least one character is kept, and "a" gives ".".
    return Path(slash == path.npos ? "." : path.substr(0, std::max<size_t>(slash, 1)));
}

std::string_view fileName(std::string_view path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name. The result points into
    // the caller's text and must not outlive it.
    return path.substr(path.rfind('/') + 1);
}

bool isWithin(std::string_view path, std::string_view folder)
{
    // The closing slashes keep "/ab" from counting as within "/a", while a folder is within
    // itself. Only the text is compared, so links and ".." are not resolved.
    return childPath(path, "").starts_with(childPath(folder, ""));
}

Expected<Path> canonicalPath(const Path &path)
{
    std::error_code error;
    Path canonical = std::filesystem::canonical(path, error);
    if (error == std::errc::filename_too_long)
        return resolveStepByStep(path, true);
    if (error)
        return error;
    return canonical;
}

Expected<Path> itemPath(Path path)
{
    // With a slash at the end, lstat() would follow a link. The size check keeps "/" whole.
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();

    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENAMETOOLONG ? resolveStepByStep(path, false) : lastError();

    const std::string_view name = fileName(path);
    // These can't be put back behind a resolved parent as an entry's name, so the whole path is
    // resolved.
    if (name.empty() || name == "." || name == "..")
        return canonicalPath(path);
    const auto folder = canonicalPath(parentPath(path));
    if (!folder)
        return folder;
    return childPath(*folder, name);
}

bool isGone(std::error_code error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

Path lookUpPath(const QString &text)
{
    // An empty path stands for text that is not absolute or holds a null character, which would
    // end the path early in a system call.
    return text.startsWith(u'/') && !text.contains(QChar::Null) ? encodeName(text) : Path();
}

bool pathExists(const Path &path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

bool isFolder(const Path &path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

Path preferencesFolder()
{
    if (const QByteArray configured = qgetenv("XDG_CONFIG_HOME"); configured.startsWith('/'))
        return configured.toStdString();
    const QByteArray home = qgetenv("HOME");
    return childPath(home.startsWith('/') ? home.toStdString() : encodeName(QDir::homePath()), ".config");
}

Paths pathsFromUriList(const QByteArray &uriList)
{
    constexpr QByteArrayView Scheme = "file:";
    const QByteArrayList localHosts = {"", "localhost", QSysInfo::machineHostName().toUtf8()};

    Paths paths;
    for (QByteArray line : uriList.split('\n')) {
        while (line.endsWith('\r') || line.endsWith('\0'))
            line.chop(1);
        if (!line.startsWith(Scheme))
            continue;
        line.remove(0, Scheme.size());
        if (line.startsWith("//")) {
            // In "//localhost/tmp/a" this finds index 11, so the host is "localhost" and "/tmp/a"
            // remains.
            const qsizetype pathStart = line.indexOf('/', 2);
            if (pathStart < 0 || !localHosts.contains(line.sliced(2, pathStart - 2)))
                continue;
            line.remove(0, pathStart);
        }
        const QByteArray path = QByteArray::fromPercentEncoding(line);
        // The check for null comes after decoding, because "%00" becomes one only then.
        if (path.startsWith('/') && !path.contains('\0'))
            paths.push_back(path.toStdString());
    }
    return paths;
}
