#include "engine/HolderFinder.h"

#include "platform/Text.h"

#include <algorithm>

namespace {

/// The same for all names that some file system takes for one. Those of memory cards also drop dots at the end.
std::string looseName(std::string_view name)
{
    return foldedName(name.substr(0, name.find_last_not_of(". ") + 1));
}

size_t looseHash(std::string_view name)
{
    return std::hash<std::string>()(looseName(name));
}

} // namespace

HolderFinder::HolderFinder(const JobOrder &order, const RenamePlan &plan, ItemMover &mover, PlacesOfRow placesOf)
    : m_order(order)
    , m_plan(plan)
    , m_mover(mover)
    , m_placesOf(std::move(placesOf))
{
}

int HolderFinder::holderOf(int asking, const Place &wanted)
{
    const auto rowHolds = [&](int row) {
        return std::ranges::any_of(m_placesOf(row), [&](const Place &place) { return holds(place, wanted); });
    };
    if (rowHolds(asking))
        return asking;

    if (m_rowsByLooseName.empty())
        buildIndex();
    for (const auto &[hash, row] :
         std::ranges::equal_range(m_rowsByLooseName, looseHash(wanted.name), {}, &std::pair<size_t, int>::first)) {
        if (rowHolds(row))
            return row;
    }
    return NoRow;
}

bool HolderFinder::holds(const Place &place, const Place &wanted)
{
    if (looseName(place.name) != looseName(wanted.name))
        return false;
    // An item that can't be reached holds no name that the job could free.
    const auto item = m_mover.locate(place);
    const auto taken = m_mover.locate(wanted);
    if (!item || !taken)
        return false;
    if (place.folder != wanted.folder) {
        const auto folder = statusOf(item->parent());
        const auto wantedFolder = statusOf(taken->parent());
        if (!folder || !wantedFolder || !isSameItem(*folder, *wantedFolder))
            return false;
    }
    if (place.name == wanted.name)
        return true;

    const auto status = statusOf(*item);
    const auto takenStatus = statusOf(*taken);
    if (!status || !takenStatus)
        return false;
    if (isSameItem(*status, *takenStatus) && (S_ISDIR(status->st_mode) || status->st_nlink == 1))
        return true;

    // Hard links, and file systems that make up their inode numbers, leave only the folder's listing to go by.
    const auto entries = readFolder(taken->parent());
    return !entries || std::ranges::find(*entries, wanted.name, &FolderEntry::name) == entries->end();
}

void HolderFinder::buildIndex()
{
    for (int row = 0; row < m_order.list.size(); ++row) {
        // Where the row's items are now, and where they may yet go.
        for (const Place &place : m_placesOf(row))
            m_rowsByLooseName.emplace_back(looseHash(place.name), row);
        if (const PlannedRow &planned = m_plan[row]; !planned.refusal && !planned.target.name.empty())
            m_rowsByLooseName.emplace_back(looseHash(planned.target.name), row);
    }
    std::ranges::sort(m_rowsByLooseName);
}
