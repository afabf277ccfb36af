#pragma once

#include "naming/RenameSettings.h"
#include "presets/PresetFolder.h"
#include "presets/manager/PresetNameDialog.h"

#include <QStringListModel>

class Label;
class ListBox;

/// The window whose settings the preset drawer saves.
class SettingsEditor
{
public:
    virtual ~SettingsEditor() = default;

    /// The settings as the controls show them.
    virtual RenameSettings SetPref() const = 0;
    /// False, after a message that ends in \a intention, while the name-list mode has no names.
    virtual bool checkNameList(const char *intention) = 0;
};

/// The drawer of the preferences that lists, loads, saves, renames and deletes the user's presets.
class PresetWin : public QWidget
{
    Q_OBJECT

public:
    PresetWin(PresetFolder folder, SettingsEditor &editor, QWidget *parent);

signals:
    void presetLoaded(const RenameSettings &settings);
    void presetRenamed(const QString &oldName, const QString &newName);
    void closeRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void PresetList_KeyDown(int key);
    void PresetList_Change();
    void ButtSave_Action();
    void ButtRename_Action();
    void ButtDelete_Action();
    void ButtDeleteAll_Action();

    /// Loads the highlighted row once the list has finished with the press or key that moved it there.
    void followHighlight();
    void LoadPreset(int row);
    bool saveAs(QWidget *dialog, const QString &name);
    bool rename(QWidget *dialog, const QString &oldName, const QString &newName);
    void askForName(const PresetNameDialog::Wording &wording, PresetNameDialog::Action action);
    void refill();
    void updateButtons();
    QString selectedPreset() const;

    PresetFolder m_folder;
    SettingsEditor &m_editor;
    QStringList m_presets; ///< by row
    QStringListModel *m_rows;
    bool m_loadQueued = false;

    ListBox *PresetList;
    QPushButton *ButtRename;
    QPushButton *ButtDelete;
    QPushButton *ButtDeleteAll;
    Label *LoadPresetMonitor;
};
