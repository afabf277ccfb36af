#pragma once

#include "engine/JobProgress.h"
#include "platform/ui/Form.h"

/// The sunken panel that says what the program is doing, with a lamp for each phase of the work on an item.
class JobMonitor
{
public:
    explicit JobMonitor(const Form &window);

    void setText(const QString &text);
    /// Draws \a text at once, before work that will keep the event loop waiting.
    void announce(const QString &text);
    /// Shows how many items wait; \a noun is what one is called.
    void showCount(int count, const char *noun);
    void showProgress(int row, int rowCount, JobPhase phase);
    void showReady();

private:
    void light(JobPhase phase);

    Label *JobMonitorFeld;
    QList<std::pair<JobPhase, Box *>> m_lamps;
};
