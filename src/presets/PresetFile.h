#pragma once

#include "naming/RenameSettings.h"
#include "platform/Paths.h"

// Reading and writing one preset.

struct LoadedPreset
{
    RenameSettings settings;
    bool wasConverted = false;
};

/// Loads a preset: converts an old one, tests the default folder, reads the name list and fixes the date parts.
/// A load that fails changes no file.
Expected<LoadedPreset> GetPrefFile(const Path &file);

/// True for the failures of a load or a rewrite after which the user is taken to the preferences, where the preset
/// can be saved anew. A file that is gone, or that is no property list at all, gets a message only.
bool callsForPreferences(std::error_code failure);

[[nodiscard]] std::error_code SavePref(const Path &file, const RenameSettings &settings);

/// Rewrites a preset with \a lastIndex and every other value as the file has it.
[[nodiscard]] std::error_code SavePreSetForLastIDX(const Path &file, qint64 lastIndex);
