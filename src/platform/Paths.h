#pragma once

#include "platform/Expected.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

/// A path as the system takes it: bytes, which need not be UTF-8.
using Path = std::string;
using Paths = std::vector<Path>;

Path childPath(std::string_view folder, std::string_view name);
/// The folder that holds \a path; "." for a bare name.
Path parentPath(std::string_view path);
std::string_view fileName(std::string_view path);
/// True when \a path is \a folder or lies below it. Both must be canonical.
bool isWithin(std::string_view path, std::string_view folder);

/// \a path with every link, "." and ".." resolved, however long it is.
Expected<Path> canonicalPath(const Path &path);

/// The absolute path of the item that \a path names, counted from the working folder, however long it is. Folders
/// on the way are resolved, but a link at the end stays the link. Fails when there is no such item.
Expected<Path> itemPath(Path path);

/// True when \a error, of a look-up by path, says that there is no such item: it is gone, or a folder on its way
/// is not a folder.
bool isGone(std::error_code error);

/// The path that a stored or shown \a text stands for. Only an absolute one names something; any other gives the
/// empty path.
Path lookUpPath(const QString &text);

// These two follow links.
bool pathExists(const Path &path);
bool isFolder(const Path &path);

/// Where the user's settings are kept.
Path preferencesFolder();

/// The local files of a text/uri-list, with their bytes intact.
Paths pathsFromUriList(const QByteArray &uriList);
