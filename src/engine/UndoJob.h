/*
 * Walks a journal's steps from the last to the first, taking a ring as one unit, and moves each
 * item back or deletes its copy. Former dates are then restored, and JobProgress hears how each
 * row ended.
 */
#pragma once

#include "engine/ItemMover.h"
#include "engine/JobProgress.h"
#include "engine/UndoJournal.h"

/// Reverses what a journal says was done, last step first. It never overwrites anything.
class UndoJob
{
public:
    UndoJob(const UndoJournal &journal, JobProgress &progress);
    Q_DISABLE_COPY_MOVE(UndoJob)

    void run();

private:
    void undoRing(std::span<const UndoJournal::Step> steps);
    void undoRow(int row);
    RowResult moveBack(int row);
    RowResult deleteCopy(int row);
    RowResult keepRemains(int row, const Outcome &removal);
    void conclude(int row, RowResult undone);

    const Place &source(int row) const { return m_journal.sources.place(row); }
    const Place &result(int row) const { return m_journal.results[row].place; }

    const UndoJournal &m_journal;
    JobProgress &m_progress;
    // Copied from the journal, and declared before m_mover because that is constructed from it.
    FolderTree m_folders;
    ItemMover m_mover;
};
