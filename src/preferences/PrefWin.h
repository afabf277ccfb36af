#pragma once

#include "platform/ui/FileType.h"
#include "platform/ui/Sheet.h"
#include "presets/manager/PresetWin.h"

class FileNamePage;
class OptionsPage;
class QCheckBox;
class TabPanel;

/// The preferences. It edits a copy of the settings, which takes effect only by way of a saved preset: the sheet is
/// accepted when "Default Set" has been written, and rejected when it is merely closed.
class PrefWin : public Sheet, private SettingsEditor
{
    Q_OBJECT

public:
    struct DropTypes
    {
        FileType folder;
        FileType nameList;
    };

    PrefWin(RenameSettings settings, PresetFolder presets, const DropTypes &dropTypes, QWidget *parent);

    /// Names the preset that is selected in the main window.
    void setCurrentPreset(const QString &preset);

signals:
    // What happens in the drawer
    void presetLoaded(const RenameSettings &settings);
    void presetRenamed(const QString &oldName, const QString &newName);
    void drawerClosed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SaveButton_Action();
    void ResetButton_Action();
    void acceptIfWritten(std::error_code error);
    void PMOpener_Action(bool open);
    void showLoadedPreset(const RenameSettings &settings);

    RenameSettings SetPref() const override;
    bool checkNameList(const char *intention) override;

    RenameSettings m_loaded; ///< the source of what no control shows
    PresetFolder m_presets;
    TabPanel *PrefMenuTab;
    Label *MWCurrentPreset;
    QCheckBox *PMOpener;
    FileNamePage *m_fileNamePage;
    OptionsPage *m_optionsPage;
    PresetWin *m_drawer = nullptr;
};
