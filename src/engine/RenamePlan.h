#pragma once

#include "engine/JobOrder.h"
#include "engine/RowIndex.h"

struct PlannedRow
{
    Place target;            ///< in the random modes the latest draw; the journal takes it once it is reached
    std::error_code refusal; ///< why the row cannot be renamed at all
    int holder = NoRow;      ///< the other row whose item has the wanted name now
};

/// The new name of every row, with the clashes among the rows settled before any file is touched.
///
/// No two rows that are not refused want the same name, so the holders lead along a chain that ends, or round a ring.
class RenamePlan
{
public:
    explicit RenamePlan(const JobOrder &order);

    PlannedRow &operator[](int row) { return m_rows[row]; }
    const PlannedRow &operator[](int row) const { return m_rows[row]; }

    /// The first row that lists \a source, or NoRow.
    int rowOf(const Place &source) const { return m_sources.find(source); }

private:
    void nameRows(const JobOrder &order);
    void checkSources(const JobOrder &order);
    void settleClashes(const JobOrder &order);

    std::vector<PlannedRow> m_rows;
    RowIndex m_sources;
};
