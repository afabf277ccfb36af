#pragma once

#include "engine/RowResult.h"

#include <atomic>
#include <mutex>

enum class JobPhase { Idle, Reading, Renaming, Saving };

struct RowReport
{
    int row = 0;
    RowResult result;
};

/// What has happened since the window last looked.
struct ProgressBatch
{
    int currentRow = 0;
    JobPhase phase = JobPhase::Idle;
    std::vector<RowReport> reports;
};

/// Where a job leaves its progress for another thread to collect. The job pays for no signal and waits for no repaint.
class JobProgress
{
public:
    void enter(int row, JobPhase phase)
    {
        m_currentRow.store(row, std::memory_order_relaxed);
        m_phase.store(phase, std::memory_order_relaxed);
    }

    void report(int row, const RowResult &result)
    {
        const std::scoped_lock lock(m_mutex);
        m_reports.push_back({row, result});
    }

    ProgressBatch take()
    {
        const std::scoped_lock lock(m_mutex);
        return {m_currentRow.load(), m_phase.load(), std::exchange(m_reports, {})};
    }

private:
    std::atomic<int> m_currentRow = 0;
    std::atomic<JobPhase> m_phase = JobPhase::Idle;
    std::mutex m_mutex;
    std::vector<RowReport> m_reports;
};
