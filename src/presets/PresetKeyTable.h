#pragma once

#include "naming/RenameSettings.h"
#include "presets/SettingsFile.h"

// One table knows the keys of a preset file. These functions are all that is done with it.

/// The stored texts of one preset, by the slot (the row in the table) of their keys.
using PresetValues = QStringList;

/// A preset that is rewritten gets its keys in the order of the slots; one that is saved has an order of its own.
enum class KeyOrder { Slots, Saved };

QStringList presetKeys();
PresetValues factoryValues();

PresetValues valuesOf(const RenameSettings &settings);
RenameSettings settingsOf(const PresetValues &values);

/// The values of an old preset with those that it lacks filled in.
PresetValues convertedValues(PresetValues values);
PresetValues withLastIndex(PresetValues values, qint64 lastIndex);

PlistTextWriter::Pairs pairsOf(const PresetValues &values, KeyOrder order);
