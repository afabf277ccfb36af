#include "engine/ItemMover.h"

#include "engine/RowResult.h"

ItemMover::ItemMover(FolderTree &folders)
    : m_folders(folders)
    , m_openFolders(folders)
{
}

Expected<Location> ItemMover::locate(const Place &place)
{
    // Not even when descriptors run short is an item reached by its path: that could lead through a link put in the
    // place of one of its folders since the search, to an item that the user never chose.
    const auto folder = m_openFolders.open(place.folder);
    if (!folder)
        return folder.error() == std::errc::not_a_directory ? make_error_code(RowError::FolderReplaced)
                                                            : folder.error();
    return Location{place.name, *folder};
}

Expected<ItemStatus> ItemMover::statusOf(const Place &place)
{
    const auto item = locate(place);
    return item ? ::statusOf(*item) : item.error();
}

Expected<Fingerprint> ItemMover::fingerprintOf(const Place &place)
{
    const auto item = locate(place);
    return item ? ::fingerprintOf(*item) : item.error();
}

Outcome ItemMover::move(const Place &from, const Place &to, const TransferOptions &options)
{
    const auto item = locate(from);
    const auto target = locate(to);
    if (!item || !target)
        return Outcome::of(item ? target.error() : item.error());
    const Outcome outcome = moveItem(*item, *target, options);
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
    if (error != std::errc::no_such_file_or_directory || !statusOf(from) || isFolder(to.folder))
        return error;
    return RowError::FolderGone;
}

bool ItemMover::isFolder(FolderId folder)
{
    // An open folder that has been deleted is still a folder, but one that holds no name.
    const auto status = statusOf({folder, "."});
    return status && S_ISDIR(status->st_mode) && status->st_nlink > 0;
}
