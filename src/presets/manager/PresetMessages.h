#pragma once

#include "presets/PresetFile.h"
#include "presets/PresetFolder.h"

#include <functional>

class QWidget;

// Loading and saving on the user's behalf, with the messages that go with it.

/// Loads \a preset and hands its settings to \a apply. Says so when the load fails, and when an old preset was
/// converted: that notice comes last, once the settings are in effect, so that what stands behind it is the new preset.
std::error_code loadAndReport(QWidget *parent, const PresetFolder &folder, const QString &preset,
                              const std::function<void(const RenameSettings &)> &apply);

/// Returns true when \a error is none. Otherwise says that \a preset could not be \a done ("saved", "renamed").
bool succeededOn(QWidget *parent, const PresetFolder &folder, const QString &preset, const char *done,
                 std::error_code error);
