#pragma once

#include "platform/Paths.h"

#include <map>

using FolderId = int;

/// A name in a folder of a FolderTree.
struct Place
{
    FolderId folder = 0;
    std::string name;

    bool operator==(const Place &) const = default;
};

/// The folders that listed items lie in. A million items share their folder's path through it, and when a job
/// renames a folder, the places of all items below stay right.
class FolderTree
{
public:
    /// The folder "/", which holds all others.
    static constexpr FolderId Root = 0;

    FolderId add(std::string_view canonicalPath);
    FolderId add(const Place &place);

    int size() const { return int(m_nodes.size()); }
    Path path(FolderId folder) const;
    Path path(const Place &place) const { return childPath(path(place.folder), place.name); }
    /// Where \a folder lies in the folder above it.
    const Place &placeOf(FolderId folder) const { return m_nodes[folder].place; }

    /// True when \a folder is the item at \a place or lies below it.
    bool isWithin(FolderId folder, const Place &place) const;

    /// Follows an item that has moved. Returns whether it was one of the tree's folders.
    bool follow(const Place &from, const Place &to);

private:
    struct Node
    {
        Place place;
        std::map<std::string, FolderId> children;
    };
    std::vector<Node> m_nodes = {Node()};
};
