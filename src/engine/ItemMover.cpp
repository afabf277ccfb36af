#include "engine/ItemMover.h"

#include "engine/RowResult.h"

#include <climits>

ItemMover::ItemMover(FolderTree &folders)
    : m_folders(folders)
    , m_openFolders(folders)
{
}

Location ItemMover::locate(const Place &place)
{
    // An open folder spares the system a walk along the whole path for each item. Descriptors are scarce, though:
    // once many are open, only a folder that no path reaches is opened in the place of another.
    if (!m_openFolders.isOpen(place.folder) && m_openFolders.isFull()) {
        if (Path path = m_folders.path(place); path.size() < PATH_MAX)
            return {std::move(path)};
    }
    const auto folder = m_openFolders.open(place.folder);
    return folder ? Location{place.name, *folder} : Location{m_folders.path(place)};
}

Outcome ItemMover::move(const Place &from, const Place &to, const TransferOptions &options)
{
    const Outcome outcome = moveItem(locate(from), locate(to), options);
    // A folder that went to another file system is a new folder, and what was open in the old one is stale.
    if (outcome.done && m_folders.follow(from, to))
        m_openFolders.closeAll();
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
    if (error != std::errc::no_such_file_or_directory || !statusOf(locate(from)) || isFolder(to.folder))
        return error;
    return RowError::FolderGone;
}

bool ItemMover::isFolder(FolderId folder)
{
    const Path path = m_folders.path(folder);
    if (path.size() < PATH_MAX)
        return ::isFolder(path);
    // An open folder that has been deleted is still a folder, but one that holds no name.
    const auto status = statusOf(locate({folder, "."}));
    return status && S_ISDIR(status->st_mode) && status->st_nlink > 0;
}
