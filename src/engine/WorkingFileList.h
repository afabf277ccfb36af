#pragma once

#include "engine/FolderTree.h"

#include <QList>

struct ListedItem
{
    Place place;
    bool isFolder = false;
};

/// The items of the next job, as they were called when they were taken in. A copy shares the items, so a job can
/// have its own at no cost.
struct WorkingFileList
{
    FolderTree folders;
    QList<ListedItem> items;

    int size() const { return int(items.size()); }
    const Place &place(int row) const { return items[row].place; }
};
