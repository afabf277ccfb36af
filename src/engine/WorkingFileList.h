#pragma once

#include "engine/FolderTree.h"

#include <QList>

struct ListedItem
{
    Place place;
    bool isFolder = false;
};

/// The items of a job, each under the name that it had when it was taken in, in folders that follow where a job
/// renames or moves them. A copy shares the items and copies only the folders, so a job can have its own at little
/// cost.
struct WorkingFileList
{
    FolderTree folders;
    QList<ListedItem> items;

    int size() const { return int(items.size()); }
    const Place &place(int row) const { return items[row].place; }
};
