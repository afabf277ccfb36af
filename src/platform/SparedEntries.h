#pragma once

#include "platform/FileSystem.h"

#include <map>
#include <optional>
#include <set>

/// The entries of one folder that are, or hold, items in use, so that a sweep of that folder leaves them. Folders are
/// told by device and inode, and so neither a link nor a second mount hides that an item lies in the folder.
class SparedEntries
{
public:
    explicit SparedEntries(const Location &folder);

    /// Spares the entry that is, or holds, the item \a name in \a folder, whose path is canonical.
    void add(std::string_view folder, std::string_view name);
    /// Spares the entries that are, or hold, the items at \a paths, whose folders are canonical, and those that
    /// the items lead to if they are links.
    void add(const Paths &paths);

    bool contains(std::string_view name) const { return m_names.contains(name); }

private:
    /// For a canonical folder: none if it lies outside, an empty name if it is the folder itself, else the entry of
    /// the folder that holds it.
    const std::optional<std::string> &entryHolding(std::string_view folder);

    std::optional<ItemStatus> m_folder;
    std::map<std::string, std::optional<std::string>, std::less<>> m_entries;
    std::set<std::string, std::less<>> m_names;
};
