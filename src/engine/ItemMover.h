#pragma once

#include "engine/FolderOpener.h"
#include "platform/Transfer.h"

#include <span>

/// Moves items between the places of a FolderTree and keeps that tree up to date. The job and its undo share it.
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

    /// Where the item at \a place is, as a name in its open folder. The locations of the last two calls stay valid.
    Location locate(const Place &place);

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
