#pragma once

#include "naming/RenameSettings.h"

/// The main window's one line on how names will be built; none for settings that give no names.
std::optional<QString> patternPreview(const RenameSettings &settings);

/// The preferences' example of up to three lines.
QString liveExample(RenameMode mode, const RenameSettings &settings);
