#include "engine/ItemMover.h"

#include "engine/RowResult.h"

ItemMover::ItemMover(FolderTree &folders)
    : m_folders(folders)
{
}

Location ItemMover::locate(const Place &place)
{
    // An open folder spares the system a walk along the whole path for each item. Descriptors are scarce, though.
    constexpr size_t MostOpenFolders = 128;

    auto open = m_openFolders.find(place.folder);
    if (open == m_openFolders.end()) {
        if (m_openFolders.size() >= MostOpenFolders)
            return {m_folders.path(place)};
        auto folder = openItem({m_folders.path(place.folder)}, O_PATH | O_DIRECTORY);
        if (!folder)
            return {m_folders.path(place)};
        open = m_openFolders.emplace(place.folder, std::move(*folder)).first;
    }
    return {place.name, open->second.get()};
}

Outcome ItemMover::move(const Place &from, const Place &to, const TransferOptions &options)
{
    const Outcome outcome = moveItem(locate(from), locate(to), options);
    // A folder that went to another file system is a new folder, and what was open in the old one is stale.
    if (outcome.done && m_folders.follow(from, to))
        m_openFolders.clear();
    return outcome;
}

ItemMover::RingOutcome ItemMover::moveRing(std::span<const Move> ring)
{
    const Move &first = ring.front();
    const Place aside = {first.from.folder, visibleTemporaryName(first.from.name)};
    RingOutcome outcome;
    const auto succeeds = [&](size_t index, const Place &from, const Place &to) {
        const Outcome step = move(from, to);
        if (!step.done) {
            outcome.error = step.error;
            outcome.culprit = index;
        }
        return step.done;
    };

    if (!succeeds(0, first.from, aside))
        return outcome;
    size_t next = ring.size() - 1;
    while (next > 0 && succeeds(next, ring[next].from, ring[next].to))
        --next;
    if (next == 0 && succeeds(0, aside, first.to))
        return outcome;

    size_t made = next + 1;
    while (made < ring.size() && move(ring[made].to, ring[made].from).done)
        ++made;
    outcome.standing = ring.size() - made;
    if (outcome.standing > 0 || !move(aside, first.from).done)
        outcome.firstItemLeftAt = aside;
    return outcome;
}

std::error_code ItemMover::reasonOf(std::error_code error, const Place &from, const Place &to)
{
    if (error != std::errc::no_such_file_or_directory || !statusOf(locate(from)) || isFolder(m_folders.path(to.folder)))
        return error;
    return RowError::FolderGone;
}
