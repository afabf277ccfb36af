#include "engine/FolderOpener.h"

#include <algorithm>
#include <optional>

#include <sys/resource.h>

namespace {

/// Few enough that a long job leaves the user's other programs their descriptors, and a small share of those that
/// the process may have, so that the copies and listings made beside the open folders get theirs. But never fewer
/// than the two folders last asked for, the one that the next is opened from and the one above it.
size_t mostOpen()
{
    constexpr size_t Most = 128;
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return Most;
    return std::clamp<size_t>(limit.rlim_cur / 4, 4, Most);
}

} // namespace

FolderOpener::FolderOpener(const FolderTree &folders)
    : m_folders(folders)
    , m_mostOpen(mostOpen())
{
}

Expected<int> FolderOpener::open(FolderId folder)
{
    if (const auto known = m_open.find(folder); known != m_open.end()) {
        known->second.lastUse = ++m_uses;
        return known->second.descriptor.get();
    }

    // The names from the nearest open folder above down to this one. By its path, a folder could be reached through a
    // link put in its place, or in that of a folder above, after the folder that holds it was read.
    std::vector<const std::string *> steps;
    FolderId start = folder;
    for (; !isOpen(start) && start != FolderTree::Root; start = m_folders.placeOf(start).folder)
        steps.push_back(&m_folders.placeOf(start).name);

    std::optional<FileDescriptor> current;
    int base = AT_FDCWD;
    if (const auto known = m_open.find(start); known != m_open.end()) {
        known->second.lastUse = ++m_uses;
        base = known->second.descriptor.get();
    } else {
        auto opened = openItem({"/"}, O_PATH | O_DIRECTORY);
        if (!opened)
            return opened.error();
        current.emplace(std::move(*opened));
        base = current->get();
    }
    // The folder above is kept open as well, if it was opened on the way: a long list often goes from folder to
    // folder of one parent, and each of them is then one step away.
    std::optional<FileDescriptor> above;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        above.reset(); // No more than two descriptors at a time are spent on the way.
        auto opened = openItem({**step, base}, O_PATH | O_DIRECTORY | O_NOFOLLOW);
        if (!opened)
            return opened.error();
        if (current)
            above.emplace(std::move(*current));
        current.emplace(std::move(*opened));
        base = current->get();
    }

    if (above)
        keep(m_folders.placeOf(folder).folder, std::move(*above));
    keep(folder, std::move(*current));
    return base;
}

void FolderOpener::keep(FolderId folder, FileDescriptor descriptor)
{
    if (isFull()) {
        const auto leastUsed =
            std::ranges::min_element(m_open, {}, [](const auto &open) { return open.second.lastUse; });
        m_open.erase(leastUsed);
    }
    m_open.emplace(folder, OpenFolder{std::move(descriptor), ++m_uses});
}
