#pragma once

#include "platform/Paths.h"

#include <QPoint>

#include <optional>

/// What one run leaves for the next. The default is that of a first start.
struct Status
{
    int presetRow = 0;
    std::optional<QPoint> windowPosition;
};

class StatusFile
{
public:
    explicit StatusFile(const Path &preferencesFolder);

    const Path &path() const { return m_path; }

    /// On a first start, creates the file and, if need be, the Preferences folder. Deletes what writes that were
    /// killed left there, except the items at \a spared and what holds them.
    [[nodiscard]] std::error_code prepare(const Paths &spared = {}) const;
    /// Writes the file anew.
    [[nodiscard]] std::error_code FirstStatus(const Status &status) const;
    /// None when the file is missing or damaged.
    std::optional<Status> read() const;

private:
    Path m_path;
};
