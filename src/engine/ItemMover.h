#pragma once

#include "engine/FolderOpener.h"
#include "platform/Transfer.h"

#include <span>

/// Reaches the places of a FolderTree however deep they lie, for each file operation of a job or an undo, and moves
/// items between them: one at a time, or a ring of them by way of a temporary name. When a folder of the tree moves,
/// the tree follows. A job has one over its journal's tree, which so tells where the job left the folders; an undo
/// has one over a copy of that tree.
class ItemMover
{
public:
    struct Move
    {
        Place from;
        Place to;
    };

    struct [[nodiscard]] RingOutcome
    {
        std::error_code error;
        size_t culprit = 0; ///< the move that failed

        // After a failure all items are put back. These two tell how things stand if that failed as well.
        size_t standing = 0;   ///< how many moves, counted from the last, have still been made
        Place firstItemLeftAt; ///< the temporary place of the first item; no name if it is back
    };

    explicit ItemMover(FolderTree &folders);

    /// Where the item at \a place is, as a name in its open folder, or why that folder can't be opened. It is reached
    /// from the folders that hold it, and never through a link. The locations of the last two calls stay valid.
    Expected<Location> locate(const Place &place);
    /// The status of the item at \a place, or why it can't be had.
    Expected<ItemStatus> statusOf(const Place &place);
    /// The fingerprint of the item at \a place, or why it can't be had.
    Expected<Fingerprint> fingerprintOf(const Place &place);

    Outcome move(const Place &from, const Place &to, const TransferOptions &options = {});

    /// Makes moves that wait for one another: each wants the name that the next one's item has, and the last wants
    /// that of the first. A ring of one changes the case of a name on a file system that ignores case.
    RingOutcome moveRing(std::span<const Move> ring);

    /// Tells whether a move or copy that found nothing lacked the item or the folder it goes to. Whoever reads that
    /// the item is gone while only that folder is, fears for the item in vain.
    std::error_code reasonOf(std::error_code error, const Place &from, const Place &to);

private:
    bool isFolder(FolderId folder);

    FolderTree &m_folders;
    FolderOpener m_openFolders;
};
