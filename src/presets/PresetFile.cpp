/*
 * Loads, converts and saves single preset files. Loading reads the property list into values,
 * rewrites the file if it is an old one, and turns the values into settings. The applied function
 * then adds what depends on the moment of loading: the state of the default folder, the names from
 * the list file and the date texts.
 */
#include "presets/PresetFile.h"

#include "naming/DateParts.h"
#include "naming/NameListFile.h"
#include "presets/PresetKeyTable.h"

namespace {

const char MissingFolderNotice[] = "FOLDER does NOT exist more!\nPlease set a NEW Default Folder!";

Expected<PresetValues> allValues(const PlistPairReader &dict)
{
    return dict.values(presetKeys(), dict.childCount());
}

Expected<PresetValues> ConvertOldPreset(const Path &file, const PlistPairReader &dict)
{
    const auto oldValues = allValues(dict);
    if (!oldValues)
        return oldValues;
    // The old values have been read in full before the file is written, and a failed write makes
    // the whole load fail.
    const PresetValues values = convertedValues(*oldValues);
    if (const auto error = PlistTextWriter::write(file, pairsOf(values, KeyOrder::Slots)))
        return error;
    return values;
}

RenameSettings applied(const PresetValues &values)
{
    RenameSettings settings = settingsOf(values);

    if (!isFolder(lookUpPath(settings.DefaultTargetFolder))) {
        settings.UseCopyFile = false;
        settings.UseMoveFile = false;
        // An empty path stays empty. The notice is only for a folder that was set and is gone.
        if (!settings.DefaultTargetFolder.isEmpty())
            settings.DefaultTargetFolder = MissingFolderNotice;
    }
    // If the list can not be read, the names stay as settingsOf has left them, and the load still
    // succeeds.
    if (auto names = GetNameList(lookUpPath(settings.ImportFileListPath), settings.ImportFileListSep))
        settings.ImportFileListArray = std::move(*names);

    // The separator stands between date and name: after the date in a prefix, before it in a
    // suffix.
    settings.TempPrefixZu = GetCurrentDateTime(settings.MenuPrefix, settings.PrefixDSep) + settings.PrefixPSep;
    settings.TempSuffixZu = settings.SuffixSSep + GetCurrentDateTime(settings.MenuSuffix, settings.SuffixDSep);
    return settings;
}

} // namespace

Expected<LoadedPreset> GetPrefFile(const Path &file)
{
    const auto dict = PlistPairReader::read(file);
    if (!dict)
        return dict.error();

    const QStringList keys = presetKeys();
    // Each entry counts twice, as key and value. With 10 keys the limit is 19, so a file with 18
    // children is old and one with 19 or 20 is not.
    const bool isOld = dict->childCount() < keys.size() * 2 - 1;
    const auto values = isOld ? ConvertOldPreset(file, *dict) : dict->values(keys, keys.size());
    if (!values)
        return values.error();
    return LoadedPreset{applied(*values), isOld};
}

// Call this only with a failure: a success code matches none of the exceptions and would give
// true.
bool callsForPreferences(std::error_code failure)
{
    return failure != SettingsError::FileMissing && failure != SettingsError::NotAPropertyList
           && failure != std::errc::file_too_large;
}

std::error_code SavePref(const Path &file, const RenameSettings &settings)
{
    return PlistTextWriter::write(file, pairsOf(valuesOf(settings), KeyOrder::Saved));
}

std::error_code SavePreSetForLastIDX(const Path &file, qint64 lastIndex)
{
    // The values come from the file and not from loaded settings, so that what a load changes in
    // memory, such as the folder notice, does not get into the preset.
    const auto dict = PlistPairReader::read(file);
    if (!dict)
        return dict.error();
    const auto values = allValues(*dict);
    if (!values)
        return values.error();
    return PlistTextWriter::write(file, pairsOf(withLastIndex(*values, lastIndex), KeyOrder::Slots));
}
