#include "engine/RenamePlan.h"

#include "engine/RowResult.h"
#include "naming/NameComposer.h"

RenamePlan::RenamePlan(const JobOrder &order)
    : m_sources(order.list.size(), [&order](int row) -> const Place & { return order.list.place(row); })
{
    nameRows(order);
    checkSources(order);
    // A random name that is taken is drawn again, so its row waits for no other.
    if (!isRandom(order.mode))
        settleClashes(order);
}

void RenamePlan::nameRows(const JobOrder &order)
{
    const NameComposer composer(order.mode, order.settings);
    m_rows.resize(order.list.size());
    for (int row = 0; row < order.list.size(); ++row) {
        if (auto name = composer.newName(order.list.place(row).name, row))
            m_rows[row].target = {order.folderFor(row), std::move(*name)};
        else
            m_rows[row].refusal = name.error();
    }
}

void RenamePlan::checkSources(const JobOrder &order)
{
    const WorkingFileList &list = order.list;
    for (int row = 0; row < list.size(); ++row) {
        if (!m_sources.add(row) && order.handling != JobOrder::Copy)
            m_rows[row].refusal = RowError::ListedTwice;
        else if (order.handling != JobOrder::InPlace && list.folders.isWithin(order.defaultFolder, list.place(row)))
            m_rows[row].refusal = RowError::IntoItself;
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
        const int holder = rowOf(planned.target);
        if (holder == row && !sourcesStay)
            continue;
        if ((holder != NoRow && sourcesStay) || !targets.add(row))
            planned.refusal = make_error_code(std::errc::file_exists);
        else
            planned.holder = holder;
    }
}
