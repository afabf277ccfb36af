#pragma once

#include "engine/Intake.h"
#include "mainwindow/JobMonitor.h"
#include "mainwindow/JobPrompts.h"
#include "mainwindow/SettingsBar.h"
#include "presets/PresetFolder.h"
#include "presets/StatusFile.h"

#include <QMainWindow>

#include <deque>

class DropTarget;
class FileListView;
class PresetChooser;
struct FileType;

/// The main window. It holds the settings in effect and the list of items, and starts jobs and undos.
class MainWin : public QMainWindow
{
    Q_OBJECT

public:
    MainWin(PresetFolder presets, StatusFile statusFile, const FileType &droppable);

    /// Shows the window where it was last time, and loads the preset that was selected then.
    void Event_Open();
    /// Takes in the items of an open-documents request, as soon as the list may change.
    void GoWeiter(const DropBuffer &items);

    void RenameButton_Action();
    void Undo();
    /// Closes the window, after the current item if a job runs.
    void quit();

    bool isBusy() const { return m_activity != Idle; }
    bool StatusUndo() const { return m_lastJob && !isBusy(); }
    bool isQuitting() const { return m_quitting; }

    const RenameSettings &settings() const { return m_settings; }
    QString presetInEffect() const;
    /// Shows \a settings in the status bar without putting them into effect.
    void previewSettings(const RenameSettings &settings);
    /// Lists the presets anew and loads \a preset.
    void reselectPreset(const QString &preset);
    void followPresetRename(const QString &oldName, const QString &newName);

signals:
    /// isBusy() or StatusUndo() may have changed.
    void stateChanged();
    void preferencesRequested();
    /// The window closes as soon as nothing runs any more.
    void quitting();
    /// The status file is written and nothing is running any more.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum Activity { Idle, Renaming, Undoing };

    /// What the undo needs to know of a job, whatever has been loaded since.
    struct LastJob
    {
        std::shared_ptr<UndoJournal> journal;
        FolderTree formerFolders;
        QString preset;
        bool keepsLastIndex = false;
        qint64 NameNummerUndo = 0; ///< the number that it started with
    };

    void CreateControls();
    void addKeys();
    void beginQuitting();
    void writeStatus(const Status &status);
    void updateControls();
    void CreatName();

    void takeIn(const DropBuffer &dropped, IntakeSource source);
    void takeInWaitingRequests();
    void releaseRequests();
    void askToRemoveRows();
    void removeSelectedRows();
    void clearList();

    bool ensureTargetFolder();
    bool startJob();
    void showProgress(const ProgressBatch &batch);
    void finishWork(const QString &failure);
    qint64 finishJob();
    qint64 finishUndo();
    std::error_code storeLastIndex(qint64 lastIndex);

    StatusFile m_statusFile;
    RenameSettings m_settings;
    Activity m_activity = Idle;
    int AnzahlDatei = 0; ///< the items that wait for a job; 0 after one, although their rows stay
    std::optional<LastJob> m_lastJob;
    std::deque<DropBuffer> m_waitingRequests;
    bool m_holdsRequests = true; ///< until a preset is loaded, and while the user is asked about selected rows
    bool m_quitting = false;

    JobPrompts m_prompts;
    RenameButtonClass RenameButtonThread;

    const Form m_form; ///< of the area below the menu bar
    FileListView *FileListeBox;
    QPushButton *RenameButton;
    QPushButton *UndoButton;
    QPushButton *PrefButton;
    PopupMenu *PresetMenu;
    JobMonitor m_monitor;
    SettingsBar m_settingsBar;
    PresetChooser *m_presets;
    DropTarget *m_dropTarget;
};
