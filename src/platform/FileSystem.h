#pragma once

#include "platform/FileDescriptor.h"
#include "platform/Paths.h"

#include <QByteArrayView>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

// The elementary file operations. Each acts on the item that it is given, and so on a link and not on its target.

/// Where an item is: a path that counts from the open folder \a base unless it is absolute.
struct Location
{
    Path path;
    int base = AT_FDCWD;

    Location parent() const { return {parentPath(path), base}; }
    Location sibling(std::string_view name) const;
};

using ItemStatus = struct stat;

struct FolderEntry
{
    std::string name;
    bool isFolder = false; ///< false for a link to a folder
};

/// The result of an operation of several steps, which may have done its main work and still have met a failure.
struct [[nodiscard]] Outcome
{
    bool done = false;
    std::error_code error;
    std::error_code attributeError;    ///< why a copy that was made lacks some of its source's attributes or links
    std::error_code replacedFileError; ///< why the file that the item was to replace lives on
    /// The name in the item's new folder that this file has now. Empty when it has the item's old name, or when it
    /// waits in the staging folder of a copy.
    std::string replacedFileName = {};
    bool replacedFileStaged = false; ///< the file waits in the staging folder of a copy, which the job deletes
    /// With an error once done, after a delete or a move: the hidden name that what could not be deleted of the item,
    /// or of the moved item's source, has been given in its folder, so that its own name is free.
    std::string hiddenRemains = {};

    static Outcome of(std::error_code error) { return {!error, error, {}, {}}; }
};

Expected<FileDescriptor> openItem(const Location &item, int flags, mode_t mode = 0);
Expected<ItemStatus> statusOf(const Location &item);
bool isSameItem(const ItemStatus &one, const ItemStatus &other);
bool isWritableFolder(const Location &item);
/// True when an item can go from the one folder to the other by a rename.
bool isSameFileSystem(const Location &folder, const Location &otherFolder);

/// The entries of a folder, in no particular order.
Expected<std::vector<FolderEntry>> readFolder(const Location &folder);

/// A name that nothing else will have, beginning with "." so that the item stays out of sight.
std::string hiddenTemporaryName();
/// True for a name that hiddenTemporaryName() could have made, and so for what a program that was killed left.
bool isHiddenTemporaryName(std::string_view name);
/// The same, but visible and ending like \a name, for an item that the user must be able to find after a crash.
std::string visibleTemporaryName(std::string_view name);

/// Renames an item. Fails with std::errc::file_exists, and changes nothing, when the new name is taken.
[[nodiscard]] std::error_code renameWithoutReplacing(const Location &from, const Location &to);
/// Renames an item, removing in the same step the file that has the new name. A folder is never replaced.
Outcome renameReplacingFile(const Location &from, const Location &to);

[[nodiscard]] std::error_code setModificationTime(const Location &item, timespec time);
[[nodiscard]] std::error_code writeAll(int descriptor, QByteArrayView bytes);
/// Waits until the entries of \a folder are on disk.
[[nodiscard]] std::error_code syncFolder(const Location &folder);

/// Deletes an item with all that it holds. It is done once the name is free: a folder never stays half-deleted
/// under its name, and the error then tells of hidden remains.
Outcome removeItem(const Location &item);
/// Deletes what \a folder holds.
[[nodiscard]] std::error_code emptyFolder(const Location &folder);
/// Deletes the items in \a folder whose names could come from hiddenTemporaryName(), except those \a spared picks.
[[nodiscard]] std::error_code removeTemporaryItems(const Location &folder,
                                                   const std::function<bool(std::string_view name)> &spared = {});

/// A digest of the names, sizes and dates of an item and of all that it holds. It differs after any edit, even one
/// that keeps the size and puts the date back, since the change time is in it too: as the file system has it, past
/// any cache of its attributes.
using Fingerprint = size_t;
Expected<Fingerprint> fingerprintOf(const Location &item);
