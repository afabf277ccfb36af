#include "platform/SparedEntries.h"

SparedEntries::SparedEntries(const Location &folder)
{
    if (const auto status = statusOf(folder))
        m_folder = *status;
}

void SparedEntries::add(std::string_view folder, std::string_view name)
{
    if (const std::optional<std::string> &entry = entryHolding(folder))
        m_names.emplace(entry->empty() ? name : *entry);
}

void SparedEntries::add(const Paths &paths)
{
    for (const Path &path : paths) {
        add(parentPath(path), fileName(path));
        // A link may be all that leads to an item in use.
        if (const auto target = canonicalPath(path); target && *target != path)
            add(parentPath(*target), fileName(*target));
    }
}

const std::optional<std::string> &SparedEntries::entryHolding(std::string_view folder)
{
    if (const auto known = m_entries.find(folder); known != m_entries.end())
        return known->second;

    // The folders on a canonical path are no links, so each one's parent is the folder that its path names.
    std::optional<std::string> entry;
    const auto status = statusOf({Path(folder)});
    if (status && m_folder && isSameItem(*status, *m_folder))
        entry.emplace();
    else if (folder.starts_with('/') && folder != "/") {
        if (const std::optional<std::string> &outer = entryHolding(parentPath(folder)))
            entry = outer->empty() ? std::string(fileName(folder)) : *outer;
    }
    return m_entries.emplace(folder, std::move(entry)).first->second;
}
