#pragma once

#include "presets/PresetFile.h"
#include "presets/PresetFolder.h"

class QWidget;

// Loading and saving on the user's behalf, with the messages that go with it.

/// Loads \a preset. Says so when that fails, and when an old preset was converted.
Expected<RenameSettings> loadAndReport(QWidget *parent, const PresetFolder &folder, const QString &preset);

/// Returns true when \a error is none. Otherwise says that \a preset could not be \a done ("saved", "renamed").
bool succeededOn(QWidget *parent, const PresetFolder &folder, const QString &preset, const char *done,
                 std::error_code error);
