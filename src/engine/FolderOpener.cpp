#include "engine/FolderOpener.h"

#include <algorithm>
#include <climits>
#include <optional>

FolderOpener::FolderOpener(const FolderTree &folders)
    : m_folders(folders)
{
}

Expected<int> FolderOpener::open(FolderId folder)
{
    if (const auto known = m_open.find(folder); known != m_open.end()) {
        known->second.lastUse = ++m_uses;
        return known->second.descriptor.get();
    }

    // The names from the nearest folder above that is open, or whose path the system takes, down to this one.
    std::vector<const std::string *> steps;
    FolderId start = folder;
    for (size_t length = m_folders.path(folder).size(); !isOpen(start) && length >= PATH_MAX;) {
        const Place &place = m_folders.placeOf(start);
        steps.push_back(&place.name);
        length -= place.name.size() + 1;
        start = place.folder;
    }

    std::optional<FileDescriptor> current;
    int base = AT_FDCWD;
    if (const auto known = m_open.find(start); known != m_open.end()) {
        base = known->second.descriptor.get();
    } else {
        auto opened = openItem({m_folders.path(start)}, O_PATH | O_DIRECTORY);
        if (!opened)
            return opened.error();
        current.emplace(std::move(*opened));
        base = current->get();
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        auto opened = openItem({**step, base}, O_PATH | O_DIRECTORY | O_NOFOLLOW);
        if (!opened)
            return opened.error();
        current.emplace(std::move(*opened));
        base = current->get();
    }

    if (isFull()) {
        const auto leastUsed =
            std::ranges::min_element(m_open, {}, [](const auto &open) { return open.second.lastUse; });
        m_open.erase(leastUsed);
    }
    m_open.emplace(folder, OpenFolder{std::move(*current), ++m_uses});
    return base;
}
