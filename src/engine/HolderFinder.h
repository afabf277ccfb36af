#pragma once

#include "engine/ItemMover.h"
#include "engine/RenamePlan.h"

#include <functional>

/// Tells whether a name that turned out to be taken is held by an item of the job.
///
/// Comparing names is not enough for that. A memory card takes "A.JPG" for "a.jpg", and one folder can be mounted in
/// two places; an item that was mistaken for a stranger there could be replaced.
class HolderFinder
{
public:
    /// Where the item of a row is now, or the item that the job made of it.
    using PlacesOfRow = std::function<std::vector<Place>(int row)>;

    HolderFinder(const JobOrder &order, const RenamePlan &plan, ItemMover &mover, PlacesOfRow placesOf);

    /// The row whose item holds the name that row \a asking wants, which may be that row itself; else NoRow.
    int holderOf(int asking, const Place &wanted);

private:
    bool holds(const Place &place, const Place &wanted);
    void buildIndex();

    const JobOrder &m_order;
    const RenamePlan &m_plan;
    ItemMover &m_mover;
    PlacesOfRow m_placesOf;
    std::vector<std::pair<size_t, int>> m_rowsByLooseName; ///< sorted; built when it is first needed
};
