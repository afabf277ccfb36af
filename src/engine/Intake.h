#pragma once

#include "engine/WorkingFileList.h"

#include <optional>

// Filling the WorkingFileList. Links are taken as links and never walked, and no path is too long. A dropped item
// that is gone, and a folder of a search that may not be read or that went meanwhile, are passed over; any other
// failure ends the intake, since the list would lack items that the user thinks are in it.

/// The absolute paths of one drop or one open-documents request.
using DropBuffer = Paths;

enum class IntakeSource { Drop, OpenDocuments };

/// False when \a dropped is empty, or all of it is gone.
bool namesAnyItem(const DropBuffer &dropped);

/// True when \a dropped is one folder that stands for its contents, and not for itself.
bool standsForContents(const DropBuffer &dropped, IntakeSource source);

/// An item that could not be read, and why.
struct UnreadItem
{
    Path path;
    std::error_code reason;
};

/// Adds every dropped item as it is. Returns the item that ended the intake, if one did; \a list then holds only a
/// part of what was dropped.
[[nodiscard]] std::optional<UnreadItem> DragDropFiles(WorkingFileList &list, const DropBuffer &dropped);

/// Adds the visible entries of \a folder or, with \a searchSubfolders, the visible files of its whole tree. That
/// search enters hidden folders as well, and lists a folder whose name ends in ".app" as an item. Returns the folder
/// that ended the search, if one did; \a list then holds only a part of what there is.
[[nodiscard]] std::optional<UnreadItem> DragDropFolders(WorkingFileList &list, const Path &folder,
                                                        bool searchSubfolders);

/// Looks again whether the items that were listed as folders still are.
void refreshFolderFlags(WorkingFileList &list);

/// Sorts by name in natural order, then by the name's bytes, then by path.
void sortByName(WorkingFileList &list);
