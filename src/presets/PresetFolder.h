#pragma once

#include "platform/Paths.h"

#include <QStringList>

/// The name of the factory preset.
inline const QString DefaultSet = QStringLiteral("Default Set");

/// The folder that holds one file for each preset, and the work folder of copying jobs.
class PresetFolder
{
public:
    explicit PresetFolder(const Path &preferencesFolder);

    const Path &path() const { return m_path; }
    Path fileOf(const QString &preset) const;
    Path workFolder() const;

    /// On a first start, creates the folder with its work folder and the factory preset, or else leaves none. Fails
    /// when something else has the folder's name. Later, deletes what writes that were killed left, except the items
    /// at \a spared and what holds them.
    [[nodiscard]] std::error_code prepare(const Paths &spared = {}) const;
    /// Writes "Default Set" with the factory values.
    [[nodiscard]] std::error_code FirstSet() const;

    /// The names of all presets, in natural order.
    QStringList GetPresetList() const;

    bool contains(const QString &preset) const;
    /// Never replaces another preset.
    [[nodiscard]] std::error_code rename(const QString &preset, const QString &newName) const;
    /// Of a preset that is a link, only the link goes.
    [[nodiscard]] std::error_code remove(const QString &preset) const;

private:
    enum AtPath { InPlace };
    PresetFolder(const Path &folder, AtPath);

    Path m_path;
};
