#include "platform/Paths.h"

#include "platform/Errors.h"
#include "platform/Text.h"

#include <QDir>
#include <QSysInfo>

#include <filesystem>

#include <sys/stat.h>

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
    return Path(slash == path.npos ? "." : path.substr(0, std::max<size_t>(slash, 1)));
}

std::string_view fileName(std::string_view path)
{
    return path.substr(path.rfind('/') + 1);
}

bool isWithin(std::string_view path, std::string_view folder)
{
    return childPath(path, "").starts_with(childPath(folder, ""));
}

Expected<Path> canonicalPath(const Path &path)
{
    std::error_code error;
    Path canonical = std::filesystem::canonical(path, error);
    if (error)
        return error;
    return canonical;
}

Expected<Path> itemPath(Path path)
{
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();

    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        return lastError();

    const std::string_view name = fileName(path);
    if (name.empty() || name == "." || name == "..")
        return canonicalPath(path);
    const auto folder = canonicalPath(parentPath(path));
    if (!folder)
        return folder;
    return childPath(*folder, name);
}

Path lookUpPath(const QString &text)
{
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
            const qsizetype pathStart = line.indexOf('/', 2);
            if (pathStart < 0 || !localHosts.contains(line.sliced(2, pathStart - 2)))
                continue;
            line.remove(0, pathStart);
        }
        const QByteArray path = QByteArray::fromPercentEncoding(line);
        if (path.startsWith('/') && !path.contains('\0'))
            paths.push_back(path.toStdString());
    }
    return paths;
}
