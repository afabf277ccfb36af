#pragma once

#include "engine/WorkingFileList.h"

#include <optional>

// Filling the WorkingFileList. Links are taken as links and never walked. A folder that may not be read, or that went
// meanwhile, is passed over; any other failure to read one ends the search.

/// The absolute paths of one drop or one open-documents request.
using DropBuffer = Paths;

enum class IntakeSource { Drop, OpenDocuments };

/// False when \a dropped is empty, or all of it is gone.
bool namesAnyItem(const DropBuffer &dropped);

/// True when \a dropped is one folder that stands for its contents, and not for itself.
bool standsForContents(const DropBuffer &dropped, IntakeSource source);

/// Adds every dropped item as it is.
void DragDropFiles(WorkingFileList &list, const DropBuffer &dropped);

/// A folder that could not be read, and why.
struct UnreadFolder
{
    Path path;
    std::error_code reason;
};

/// Adds the visible entries of \a folder or, with \a searchSubfolders, the visible files of its whole tree. That
/// search enters hidden folders as well, and lists a folder whose name ends in ".app" as an item. Returns the folder
/// that ended the search, if one did; \a list then holds only a part of what there is.
[[nodiscard]] std::optional<UnreadFolder> DragDropFolders(WorkingFileList &list, const Path &folder,
                                                          bool searchSubfolders);

/// Looks again whether the items that were listed as folders still are.
void refreshFolderFlags(WorkingFileList &list);

/// Sorts by name in natural order, then by the name's bytes, then by path.
void sortByName(WorkingFileList &list);
