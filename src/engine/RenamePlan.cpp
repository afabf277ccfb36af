/*
 * Gives the rows their targets, or the reasons why they are refused. nameRows() composes the names
 * on several threads, checkSources() indexes the sources and refuses rows that cannot be handled,
 * and settleClashes() looks the targets up in that index. The last step reads what the first two
 * leave in m_rows and m_sources, so their order matters.
 */
#include "engine/RenamePlan.h"

#include "engine/RowResult.h"
#include "naming/NameComposer.h"
#include "platform/Errors.h"

#include <QThread>

#include <future>

// m_sources keeps a reference to the order for later rowOf() calls, so the order has to outlive
// the plan.
RenamePlan::RenamePlan(const JobOrder &order)
    : m_rows(order.list.size())
    , m_sources(order.list.size(), [&order](int row) -> const Place & { return order.list.place(row); })
{
    nameRows(order);
    checkSources(order);
    // A random name that is taken is drawn again, so its row waits for no other.
    if (!isRandom(order.mode))
        settleClashes(order);
}

/// No file is touched until all rows have names, so a long list is shared out among the processors.
void RenamePlan::nameRows(const JobOrder &order)
{
    constexpr int SmallestShare = 5000;
    const int rowCount = order.list.size();
    // The 1 rounds up, lest a remainder start one more share than there are processors: 40001 rows
    // on 4 give shares of 10001, not 10000 and a fifth.
    const int share = std::max(SmallestShare, rowCount / QThread::idealThreadCount() + 1);
    const NameComposer composer(order.mode, order.settings);

    const auto nameShare = [&](int first) {
        for (int row = first; row < std::min(first + share, rowCount); ++row) {
            if (auto name = composer.newName(order.list.place(row).name, row))
                m_rows[row].target = {order.folderFor(row), std::move(*name)};
            else
                m_rows[row].refusal = name.error();
        }
    };
    std::vector<std::future<void>> helpers;
    for (int first = share; first < rowCount; first += share)
        helpers.push_back(std::async(nameShare, first));
    // The shares do not overlap, so the threads write to m_rows without a lock.
    nameShare(0);
    for (std::future<void> &helper : helpers)
        helper.get();
}

void RenamePlan::checkSources(const JobOrder &order)
{
    const WorkingFileList &list = order.list;
    for (int row = 0; row < list.size(); ++row) {
        // add() comes first in the test, so that a copy's rows are indexed too, though a copy may
        // list an item twice.
        if (!m_sources.add(row) && order.handling != JobOrder::Copy)
            m_rows[row].refusal = RowError::ListedTwice;
        else if (order.handling != JobOrder::InPlace && list.folders.isWithin(order.defaultFolder, list.place(row)))
            m_rows[row].refusal = FileError::IntoItself;
    }
}

void RenamePlan::settleClashes(const JobOrder &order)
{
    const bool sourcesStay = order.handling == JobOrder::Copy;
    RowIndex targets(order.list.size(), [this](int row) -> const Place & { return m_rows[row].target; });

    for (int row = 0; row < order.list.size(); ++row) {
        PlannedRow &planned = m_rows[row];
        if (planned.refusal)
            continue;
        // With a to b in row 0 and b to c in row 1, row 0 gets holder 1 and row 1 gets NoRow.
        const int holder = rowOf(planned.target);
        if (holder == row && !sourcesStay)
            continue;
        // A copy frees no name, so a target that a listed item has, even the row's own, is
        // refused.
        if ((holder != NoRow && sourcesStay) || !targets.add(row))
            planned.refusal = make_error_code(std::errc::file_exists);
        else
            planned.holder = holder;
    }
}
