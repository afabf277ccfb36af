#include "engine/RenameJob.h"

#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/SparedEntries.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

bool isTaken(const Outcome &outcome)
{
    return !outcome.done && outcome.error == std::errc::file_exists;
}

qint64 randomTries(const RenameSettings &settings)
{
    const qint64 span = qint64(leadingInt(settings.RandomRangeO)) - leadingInt(settings.RandomRangeU);
    return span == 0 ? 1 : span * 3;
}

/// The entries of \a folder that are listed, or that hold a listed item.
SparedEntries entriesListedIn(const WorkingFileList &list, const Location &folder)
{
    SparedEntries listed(folder);
    FolderId lastFolder = -1;
    Path lastPath;
    for (const ListedItem &item : list.items) {
        if (item.place.folder != std::exchange(lastFolder, item.place.folder))
            lastPath = list.folders.path(item.place.folder);
        listed.add(lastPath, item.place.name);
    }
    return listed;
}

} // namespace

RenameJob::RenameJob(const JobOrder &order, UndoJournal &journal, JobProgress &progress, JobSupervisor &supervisor)
    : m_order(order)
    , m_journal(journal)
    , m_progress(progress)
    , m_supervisor(supervisor)
    , m_composer(order.mode, order.settings)
    , m_mover(journal.sources.folders)
    , m_plan(order)
    , m_holders(order, m_plan, m_mover, [this](int row) { return placesOf(row); })
    , m_stages(order.list.size(), Stage::Pending)
{
}

void RenameJob::run()
{
    const qint64 now = currentDateTime().toMSecsSinceEpoch();
    m_jobTime = {now / 1000, now % 1000 * 1'000'000};
    prepareJournal();
    prepareWorkFolder();

    for (int row = 0; row < m_order.list.size() && !m_stopped; ++row) {
        if (m_stages[row] == Stage::Pending)
            settle(row);
    }
    // What cannot be deleted now is a spare copy, which the next job's sweep takes.
    if (!m_stagingFolder.empty())
        std::ignore = removeItem({m_stagingFolder});
}

/// All memory is claimed now, so that running out of it cannot part a file operation from its entry.
void RenameJob::prepareJournal()
{
    const int rowCount = m_order.list.size();
    m_journal = {};
    m_journal.sources = m_order.list;
    m_journal.steps.reserve(rowCount);
    m_journal.results.resize(rowCount);
    if (m_order.handling == JobOrder::Copy)
        m_journal.copies.resize(rowCount);
    else if (m_order.settings.OFDateStatus)
        m_journal.formerDates.resize(rowCount);
}

void RenameJob::prepareWorkFolder()
{
    sweepWorkFolder();
    if (m_order.handling == JobOrder::InPlace)
        return;
    // If there is no work folder to be had, copies are built in the default folder.
    std::ignore = ::mkdir(m_order.workFolder.c_str(), S_IRWXU);
    const auto folder = itemPath(m_order.workFolder);
    if (!folder || !isWritableFolder({*folder})
        || !isSameFileSystem({*folder}, {m_order.list.folders.path(m_order.defaultFolder)}))
        return;

    // A listed folder that holds the work folder would be copied into itself, or carry it away.
    FolderTree folders = m_order.list.folders;
    const FolderId workFolder = folders.add(*folder);
    const auto holdsWorkFolder = [&](const ListedItem &item) {
        return item.isFolder && folders.isWithin(workFolder, item.place);
    };
    if (std::ranges::none_of(m_order.list.items, holdsWorkFolder)) {
        // The copies are built in a folder of the job's own, so that it deletes nothing but what it made.
        const Path staging = childPath(*folder, hiddenTemporaryName());
        if (::mkdir(staging.c_str(), S_IRWXU) == 0)
            m_stagingFolder = staging;
    }
}

/// Deletes what a job that was killed left in the work folder. This is done when the next job starts, because only
/// then is it known which items there the user has listed, and no job is building copies there. An item that the
/// user keeps there may be the only copy of it, so only names of the form that jobs make go.
void RenameJob::sweepWorkFolder()
{
    const auto folder = itemPath(m_order.workFolder);
    if (!folder)
        return;
    // The listed entries there are gathered only once a left-over is found: mostly there is none, and the list is
    // long. They are told by device and inode, since a listed item may have been reached through a second mount.
    std::optional<SparedEntries> listed;
    const auto isListed = [&](std::string_view name) {
        if (!listed)
            listed = entriesListedIn(m_order.list, {*folder});
        return listed->contains(name);
    };
    std::ignore = removeTemporaryItems({*folder}, isListed);
}

/// Handles \a firstRow, and before it every row whose item is in its way.
void RenameJob::settle(int firstRow)
{
    const auto wait = [this](int row) {
        m_stages[row] = Stage::Waiting;
        m_waiting.push_back(row);
    };

    for (wait(firstRow); !m_waiting.empty() && !m_stopped;) {
        const int row = m_waiting.back();
        const int holder = m_plan[row].holder;
        const Stage holderStage = holder == NoRow ? Stage::Handled : m_stages[holder];

        if (m_stages[row] != Stage::Waiting)
            m_waiting.pop_back();
        else if (holderStage == Stage::Pending)
            wait(holder);
        else if (!m_supervisor.mayGoOn())
            m_stopped = true;
        else if (holderStage == Stage::Waiting)
            closeRing({std::ranges::find(m_waiting, holder), m_waiting.end()});
        else
            handle(row);
    }
}

void RenameJob::closeRing(std::span<const int> rows)
{
    m_progress.enter(rows.front(), JobPhase::Renaming);
    std::vector<ItemMover::Move> moves;
    for (const int row : rows)
        moves.push_back({source(row), m_plan[row].target});

    const ItemMover::RingOutcome outcome = m_mover.moveRing(moves);
    if (!outcome.error) {
        for (const int row : rows)
            conclude(row, {true, {}, {}, {}}, row == rows.back() ? int(rows.size()) : 0);
        return;
    }

    // With one row failed the ring is open, and the others get their turn as a chain.
    for (const int row : rows.subspan(1))
        m_stages[row] = Stage::Pending;
    if (!outcome.firstItemLeftAt.name.empty()) {
        m_journal.steps.push_back({rows.front()});
        record(rows.front(), {RowResult::NotRenamed, outcome.firstItemLeftAt, outcome.error});
    }
    for (size_t made = 1; made <= outcome.standing; ++made) {
        const int row = rows[rows.size() - made];
        conclude(row, {true, {}, {}, {}});
    }
    if (m_stages[rows[outcome.culprit]] != Stage::Handled)
        fail(rows[outcome.culprit], outcome.error);
}

void RenameJob::handle(int row)
{
    m_progress.enter(row, JobPhase::Reading);
    const PlannedRow &planned = m_plan[row];
    if (planned.refusal)
        fail(row, planned.refusal);
    else if (isRandom(m_order.mode))
        handleRandomName(row);
    else if (const Outcome outcome = place(row); isTaken(outcome))
        handleTakenName(row);
    else
        conclude(row, outcome);
}

void RenameJob::handleTakenName(int row)
{
    const Place &target = m_plan[row].target;
    const int holder = m_holders.holderOf(row, target);
    if (holder != NoRow && m_stages[holder] != Stage::Handled && m_order.handling != JobOrder::Copy) {
        m_plan[row].holder = holder; // The row comes up again when that item has made way.
        return;
    }
    const auto status = m_mover.statusOf(target);
    if (holder != NoRow || !status || S_ISDIR(status->st_mode)) {
        // What holds the name could not be looked at, and that is why the user is not asked.
        const bool unseen = !status && status.error() != std::errc::no_such_file_or_directory;
        fail(row, unseen ? status.error() : make_error_code(std::errc::file_exists));
        return;
    }

    switch (m_supervisor.askToReplace(decodeName(target.name))) {
    case ReplaceAnswer::Replace: conclude(row, place(row, true)); break;
    case ReplaceAnswer::Skip: fail(row, RowError::Skipped); break;
    case ReplaceAnswer::Stop: m_stopped = true; break;
    }
}

void RenameJob::handleRandomName(int row)
{
    Place &target = m_plan[row].target;
    for (qint64 tries = randomTries(m_order.settings); tries > 0; --tries) {
        // A listed name counts as taken even if its item is gone, or that row would take ours for its own.
        if (m_plan.rowOf(target) == NoRow) {
            if (const Outcome outcome = place(row); !isTaken(outcome))
                return conclude(row, outcome);
        }
        auto name = m_composer.newName(source(row).name, row);
        if (!name)
            return fail(row, name.error());
        target.name = std::move(*name);
    }
    fail(row, RowError::NoFreeRandomName);
}

Outcome RenameJob::place(int row, bool replaceFile)
{
    const Place &target = m_plan[row].target;
    const TransferOptions options = {replaceFile, m_stagingFolder};
    m_progress.enter(row, m_order.handling == JobOrder::InPlace ? JobPhase::Renaming : JobPhase::Saving);

    if (m_order.handling == JobOrder::Copy) {
        const auto item = m_mover.locate(source(row));
        const auto copy = m_mover.locate(target);
        if (!item || !copy)
            return Outcome::of(item ? copy.error() : item.error());
        const auto copied = copyItem(*item, *copy, options);
        if (!copied)
            return Outcome::of(copied.error());
        m_journal.copies[row].source = copied->source;
        return copied->outcome();
    }
    if (target == source(row))
        return Outcome::of(m_mover.statusOf(target).error());
    return m_mover.move(source(row), target, options);
}

void RenameJob::conclude(int row, Outcome outcome, int ringSize)
{
    if (!outcome.done)
        return fail(row, m_mover.reasonOf(outcome.error, source(row), m_plan[row].target));

    m_journal.steps.push_back({row, ringSize});
    Place target = std::exchange(m_plan[row].target, {});
    const std::error_code dateError = m_order.settings.OFDateStatus ? stampDate(row, target) : std::error_code();
    if (m_order.handling == JobOrder::Copy) {
        // A copy without a fingerprint never counts as unchanged, and so is never deleted.
        if (const auto print = m_mover.fingerprintOf(target))
            m_journal.copies[row].copy = *print;
    }

    RowResult result = RowResult::of(std::move(outcome), std::move(target));
    if (result.state == RowResult::Renamed && dateError) {
        result.state = RowResult::DateNotSet;
        result.reason = dateError;
    }
    record(row, std::move(result));
}

std::error_code RenameJob::stampDate(int row, const Place &target)
{
    m_progress.enter(row, JobPhase::Saving);
    const auto item = m_mover.locate(target);
    const auto status = item ? statusOf(*item) : item.error();
    const std::error_code error = status ? setModificationTime(*item, m_jobTime) : status.error();
    if (!error && !m_journal.formerDates.empty())
        m_journal.formerDates[row] = status->st_mtim;
    return error;
}

void RenameJob::fail(int row, std::error_code reason)
{
    record(row, {RowResult::NotRenamed, {}, reason});
}

void RenameJob::record(int row, RowResult result)
{
    m_stages[row] = Stage::Handled;
    m_journal.rowsReached = std::max(m_journal.rowsReached, row + 1);
    m_journal.results[row] = std::move(result);
    m_progress.report(row, m_journal.results[row]);
}

std::vector<Place> RenameJob::placesOf(int row) const
{
    const RowResult &result = m_journal.results[row];
    if (result.place.name.empty())
        return {source(row)};
    if (m_order.handling == JobOrder::Copy || result.state == RowResult::SourceRemains)
        return {source(row), result.place};
    return {result.place};
}
