#include "presets/PresetFolder.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "presets/PresetKeyTable.h"

#include <filesystem>
#include <set>
#include <tuple>

namespace {
constexpr std::string_view Suffix = ".plist";
}

PresetFolder::PresetFolder(const Path &preferencesFolder)
    : m_path(childPath(preferencesFolder, "com.Tobrindel.Presets"))
{
}

PresetFolder::PresetFolder(const Path &folder, AtPath)
    : m_path(folder)
{
}

Path PresetFolder::fileOf(const QString &preset) const
{
    return childPath(m_path, encodeName(withoutSlashes(preset))).append(Suffix);
}

Path PresetFolder::workFolder() const
{
    return childPath(m_path, ".TempFolder");
}

std::error_code PresetFolder::prepare(const Paths &spared) const
{
    // Whatever has the folder's name is the user's, and stays as it is.
    if (const auto status = statusOf({m_path})) {
        if (!isFolder(m_path))
            return S_ISLNK(status->st_mode) && !pathExists(m_path) ? SettingsError::LinkToNothing
                                                                   : SettingsError::NotAFolder;
        // A preset that was being saved when the program was killed left its hidden stand-in.
        PlistTextWriter::removeLeftOvers(m_path, spared);
        return {};
    }
    std::error_code error;
    std::filesystem::create_directories(parentPath(m_path), error);
    if (error)
        return error;
    // The folder is made whole under a hidden name and takes its own name last: a folder without its factory preset
    // would count as prepared at every later start, while a hidden one that a kill left goes with the next start's
    // sweep of the preferences folder.
    const Path building = childPath(parentPath(m_path), hiddenTemporaryName());
    error = checked(::mkdir(building.c_str(), ACCESSPERMS));
    if (error)
        return error;
    const PresetFolder made(building, InPlace);
    error = checked(::mkdir(made.workFolder().c_str(), ACCESSPERMS));
    if (!error)
        error = made.FirstSet();
    if (!error)
        error = syncFolder({building});
    if (!error)
        error = renameWithoutReplacing({building}, {m_path});
    if (!error) {
        // The folder is there and whole. Should its name not reach the disk, the next start makes it again.
        std::ignore = syncFolder({parentPath(m_path)});
        return {};
    }
    std::ignore = removeItem({building});
    // Another process may have made it meanwhile.
    return error == std::errc::file_exists && isFolder(m_path) ? std::error_code() : error;
}

std::error_code PresetFolder::FirstSet() const
{
    return PlistTextWriter::write(fileOf(DefaultSet), pairsOf(factoryValues(), KeyOrder::Saved));
}

QStringList PresetFolder::GetPresetList() const
{
    // The "." gets past a presets folder that is itself a link.
    const auto entries = readFolder({childPath(m_path, ".")});
    if (!entries)
        return {};

    std::set<std::pair<std::string, std::string_view>> sorted;
    for (const FolderEntry &entry : *entries) {
        std::string_view name = entry.name;
        if (name.starts_with('.') || !name.ends_with(Suffix))
            continue;
        name.remove_suffix(Suffix.size());
        sorted.emplace(naturalOrderKey(name), name);
    }

    QStringList presets;
    for (const auto &[key, name] : sorted)
        presets.append(decodeName(name));
    return presets;
}

bool PresetFolder::contains(const QString &preset) const
{
    return bool(statusOf({fileOf(preset)}));
}

std::error_code PresetFolder::rename(const QString &preset, const QString &newName) const
{
    return preset == newName ? std::error_code() : renameWithoutReplacing({fileOf(preset)}, {fileOf(newName)});
}

std::error_code PresetFolder::remove(const QString &preset) const
{
    // A folder that is merely named like a preset goes only if it is empty.
    std::error_code error;
    std::filesystem::remove(fileOf(preset), error);
    return error == std::errc::directory_not_empty ? FileError::NotRegularFile : error;
}
