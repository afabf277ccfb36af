#include "engine/UndoJob.h"

namespace {

RowResult notUndone(std::error_code reason)
{
    return {RowResult::NotUndone, {}, reason};
}

} // namespace

UndoJob::UndoJob(const UndoJournal &journal, JobProgress &progress)
    : m_journal(journal)
    , m_progress(progress)
    , m_folders(journal.sources.folders)
    , m_mover(m_folders)
{
}

void UndoJob::run()
{
    // What the job failed to do needs no undoing, and its marks go with the job.
    for (int row = 0; row < m_journal.rowsReached; ++row) {
        if (m_journal.results[row].state == RowResult::NotRenamed)
            m_progress.report(row, {});
    }

    for (std::span steps = m_journal.steps; !steps.empty();) {
        const UndoJournal::Step last = steps.back();
        if (last.ringSize > 0)
            undoRing(steps.last(last.ringSize));
        else
            undoRow(last.row);
        steps = steps.first(steps.size() - std::max(last.ringSize, 1));
    }
}

void UndoJob::undoRing(std::span<const UndoJournal::Step> steps)
{
    const size_t size = steps.size();
    const auto rowAt = [&](size_t index) { return steps[size - 1 - index].row; };
    m_progress.enter(rowAt(0), JobPhase::Renaming);

    std::vector<ItemMover::Move> moves;
    for (size_t index = 0; index < size; ++index)
        moves.push_back({result(rowAt(index)), source(rowAt(index))});
    const ItemMover::RingOutcome outcome = m_mover.moveRing(moves);

    // If the move that failed has lost its item, its name is free: the others follow, each making way for the next.
    for (size_t turn = 0; turn < size; ++turn) {
        const size_t index = (outcome.culprit + size - turn) % size;
        const int row = rowAt(index);
        if (!outcome.error || index >= size - outcome.standing)
            conclude(row, {});
        else if (index == 0 && !outcome.firstItemLeftAt.name.empty())
            m_progress.report(row, {RowResult::NotUndone, outcome.firstItemLeftAt, outcome.error});
        else if (index == outcome.culprit)
            conclude(row, notUndone(outcome.error));
        else
            undoRow(row);
    }
}

void UndoJob::undoRow(int row)
{
    conclude(row, m_journal.copies.empty() ? moveBack(row) : deleteCopy(row));
}

RowResult UndoJob::moveBack(int row)
{
    m_progress.enter(row, result(row).folder == source(row).folder ? JobPhase::Renaming : JobPhase::Saving);
    if (result(row) == source(row))
        return {};
    const Outcome outcome = m_mover.move(result(row), source(row));
    if (!outcome.done)
        return notUndone(m_mover.reasonOf(outcome.error, result(row), source(row)));

    // A move back is told as the job tells a move, except that what it could not remove is in the default folder.
    RowResult moved = RowResult::of(outcome, source(row));
    switch (moved.state) {
    case RowResult::Renamed: return {};
    case RowResult::SourceRemains:
        return {RowResult::LeftInDefaultFolder, source(row), outcome.error, result(row).name};
    case RowResult::SourcePartlyRemains: return keepRemains(row, outcome);
    default: return moved;
    }
}

/// A copy may go only while it holds nothing that its source does not. A source of the same name is not enough:
/// the next memory card has an IMG_0001 too.
RowResult UndoJob::deleteCopy(int row)
{
    m_progress.enter(row, JobPhase::Reading);
    if (!m_journal.copies[row].copy)
        return notUndone(RowError::CopyUnchecked);
    const auto copy = m_mover.locate(result(row));
    const auto copyPrint = copy ? fingerprintOf(*copy) : copy.error();
    if (!copyPrint)
        return notUndone(copyPrint.error());
    if (*copyPrint != m_journal.copies[row].copy)
        return notUndone(RowError::CopyChanged);

    const auto sourcePrint = m_mover.fingerprintOf(source(row));
    if (!sourcePrint)
        return notUndone(RowError::SourceGone);
    if (*sourcePrint != m_journal.copies[row].source)
        return notUndone(RowError::SourceChanged);

    m_progress.enter(row, JobPhase::Saving);
    const Outcome removal = removeItem(*copy);
    if (!removal.done)
        return notUndone(removal.error);
    return removal.error ? keepRemains(row, removal) : RowResult();
}

/// What could not be removed of the item in the default folder is hidden there, where the user would never find it
/// and no sweep takes it. It gets a visible name, which the row tells.
RowResult UndoJob::keepRemains(int row, const Outcome &removal)
{
    std::string name = visibleTemporaryName(result(row).name);
    const auto remains = m_mover.locate({result(row).folder, removal.hiddenRemains});
    if (!remains || renameWithoutReplacing(*remains, remains->sibling(name)))
        name = removal.hiddenRemains;
    return {RowResult::PartlyLeftInDefaultFolder, source(row), removal.error, std::move(name)};
}

/// An item that is back gets its former date again. If only that fails, the row says so, as the job's does.
void UndoJob::conclude(int row, RowResult undone)
{
    if (undone.state != RowResult::NotUndone && !m_journal.formerDates.empty() && m_journal.formerDates[row]) {
        const auto item = m_mover.locate(source(row));
        const std::error_code error = item ? setModificationTime(*item, *m_journal.formerDates[row]) : item.error();
        if (error && undone.state == RowResult::Untouched)
            undone = {RowResult::DateNotSet, source(row), error};
    }
    m_progress.report(row, undone);
}
