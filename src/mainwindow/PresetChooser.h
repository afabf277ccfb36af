#pragma once

#include "naming/RenameSettings.h"
#include "presets/PresetFolder.h"

#include <QObject>

class PopupMenu;

/// Runs the preset popup, and sees to it that the popup never shows one preset while another is in effect.
class PresetChooser : public QObject
{
    Q_OBJECT

public:
    PresetChooser(PresetFolder folder, PopupMenu *menu, QObject *parent);

    const PresetFolder &folder() const { return m_folder; }
    int presetCount() const { return int(m_presets.size()); }
    /// Empty while no preset has been loaded.
    QString presetInEffect() const { return m_inEffect; }
    /// The row to remember for the next start.
    int PreS() const { return m_row; }

    /// Fills the popup from the folder and selects no row.
    void GetPresetList();
    /// Loads the preset of \a row as if the user had chosen it.
    void select(int row);
    /// Lists the presets anew and loads \a preset; if that is gone, "Default Set", or else the first.
    void reselect(const QString &preset);
    void followRename(const QString &oldName, const QString &newName);

signals:
    void loaded(const RenameSettings &settings);
    /// The preset that was chosen can be repaired by saving it anew.
    void preferencesNeeded();

private:
    void PresetMenu_Change();
    [[nodiscard]] std::error_code load(int row);

    PresetFolder m_folder;
    PopupMenu *PresetMenu;
    QStringList m_presets; ///< by row
    QString m_inEffect;
    int m_row = 0;
};
