/*
 * Keeps three things in step: the popup, the list of preset names by row, and the name of the
 * preset in effect. A choice by the user and reselect() both end in load(), which moves the popup
 * first and takes over the new name and row only once the settings have been read. The list has to
 * be filled by GetPresetList() before a row can be loaded, because load() looks the row up in it.
 */
#include "mainwindow/PresetChooser.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Prompts.h"
#include "presets/manager/PresetMessages.h"

PresetChooser::PresetChooser(PresetFolder folder, PopupMenu *menu, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , PresetMenu(menu)
{
    connect(PresetMenu, &PopupMenu::changed, this, &PresetChooser::PresetMenu_Change);
}

void PresetChooser::select(int row)
{
    PresetMenu->setListIndex(row);
}

void PresetChooser::reselect(const QString &preset)
{
    GetPresetList();
    if (m_presets.isEmpty()) {
        showMessage(PresetMenu, "Message '9991");
        return;
    }
    const qsizetype row = m_presets.indexOf(m_presets.contains(preset) ? preset : DefaultSet);
    // This follows the closing of the preferences, which a failure must not open again.
    std::ignore = load(std::max(int(row), 0));
}

void PresetChooser::followRename(const QString &oldName, const QString &newName)
{
    if (m_inEffect == oldName)
        m_inEffect = newName;
}

void PresetChooser::GetPresetList()
{
    m_presets = m_folder.GetPresetList();
    // A preset that has left the folder is no longer in effect. presetInEffect() then turns empty,
    // and a later load that fails has no row to go back to.
    if (!m_presets.contains(m_inEffect))
        m_inEffect.clear();
    PresetMenu->clear();
    for (const QString &preset : std::as_const(m_presets))
        PresetMenu->addRow(preset);
}

void PresetChooser::PresetMenu_Change()
{
    if (const auto error = load(PresetMenu->currentIndex()); error && callsForPreferences(error))
        emit preferencesNeeded();
}

std::error_code PresetChooser::load(int row)
{
    PresetMenu->setCurrentIndex(row);
    const QString preset = m_presets.at(row);
    const auto error = loadAndReport(PresetMenu, m_folder, preset, [&](const RenameSettings &settings) {
        m_inEffect = preset;
        m_row = row;
        emit loaded(settings);
    });
    if (error) {
        // The popup goes back to the preset that stays in effect.
        const int rowInEffect = int(m_presets.indexOf(m_inEffect));
        // With nothing in effect, rowInEffect is -1. The popup gets that -1, but the row that
        // failed is still the one to remember.
        m_row = rowInEffect < 0 ? row : rowInEffect;
        PresetMenu->setCurrentIndex(rowInEffect);
    }
    return error;
}
