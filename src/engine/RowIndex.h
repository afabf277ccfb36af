#pragma once

#include "engine/FolderTree.h"

#include <QHashFunctions>

#include <bit>
#include <functional>

inline constexpr int NoRow = -1;

/// Finds rows by a place that belongs to them. It holds row numbers only: a general hash table would copy the names,
/// and filling it would take a good part of the time that the renames take.
class RowIndex
{
public:
    RowIndex(int rowCount, std::function<const Place &(int row)> placeOf)
        : m_placeOf(std::move(placeOf))
        , m_slots(std::bit_ceil(size_t(rowCount) * 2))
    {
    }

    int find(const Place &place) const { return m_slots[slotFor(place, hashOf(place))].row; }

    /// Returns false, and adds nothing, when an earlier row has the same place.
    bool add(int row)
    {
        const Place &place = m_placeOf(row);
        const quint32 hash = hashOf(place);
        Slot &slot = m_slots[slotFor(place, hash)];
        if (slot.row != NoRow)
            return false;
        slot = {hash, row};
        return true;
    }

private:
    struct Slot
    {
        quint32 hash = 0;
        int row = NoRow;
    };

    static quint32 hashOf(const Place &place) { return qHash(place.folder, std::hash<std::string>()(place.name)); }

    size_t slotFor(const Place &place, quint32 hash) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t index = hash & mask;; index = (index + 1) & mask) {
            const Slot &slot = m_slots[index];
            if (slot.row == NoRow || (slot.hash == hash && m_placeOf(slot.row) == place))
                return index;
        }
    }

    std::function<const Place &(int)> m_placeOf;
    std::vector<Slot> m_slots;
};
