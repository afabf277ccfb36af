/*
 * Ties the list, the presets, the monitor and the worker together and decides what may happen
 * when. Items arrive as drops or queued requests and pass through takeIn into the list.
 * RenameButton_Action checks the list and starts the worker, whose signals lead to showProgress
 * and finishWork. m_activity marks running work, m_holdsRequests keeps queued requests back while
 * a dialog is open, and m_quitting remembers a quit that has to wait for the worker. AnzahlDatei
 * counts the items waiting for a job, not the rows shown: finishWork sets it to 0 and leaves the
 * finished rows in view.
 */
#include "mainwindow/MainWin.h"

#include "mainwindow/DeleteMessageZeile.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/PresetChooser.h"
#include "mainwindow/WindowPlacement.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/ui/DropTarget.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Shortcuts.h"
#include "presets/PresetFile.h"
#include "presets/PresetKeyTable.h"

#include <QCloseEvent>
#include <QLayout>
#include <QScrollBar>

namespace {

constexpr QSize ContentSize(600, 220);

QWidget *addContentArea(QMainWindow *window)
{
    auto *content = new QWidget(window);
    content->setFixedSize(ContentSize);
    window->setCentralWidget(content);
    return content;
}

} // namespace

MainWin::MainWin(PresetFolder presets, StatusFile statusFile, const FileType &droppable)
    : m_statusFile(std::move(statusFile))
    , m_settings(settingsOf(factoryValues()))
    , m_prompts(this)
    , RenameButtonThread(m_prompts)
    , m_form(addContentArea(this))
    , m_monitor(m_form)
    , m_settingsBar(m_form)
    , m_dropTarget(new DropTarget(this, droppable))
{
    setObjectName("MainWin");
    setWindowTitle("Tobrindel");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // PresetChooser is given PresetMenu, so the controls have to exist before it.
    CreateControls();
    addKeys();

    m_presets = new PresetChooser(std::move(presets), PresetMenu, this);
    connect(m_presets, &PresetChooser::preferencesNeeded, this, &MainWin::preferencesRequested);
    connect(m_presets, &PresetChooser::loaded, this, [this](const RenameSettings &settings) {
        // Loading replaces the settings whole, including a target folder that was chosen for a job
        // and the numbers that a job has moved on.
        m_settings = settings;
        CreatName();
    });
    connect(m_dropTarget, &DropTarget::dropped, this, [this](const DropBuffer &items) {
        // A drop during work is discarded, whereas GoWeiter keeps its requests for later.
        if (!isBusy())
            takeIn(items, IntakeSource::Drop);
    });
    connect(&RenameButtonThread, &RenameButtonClass::progressed, this, &MainWin::showProgress);
    connect(&RenameButtonThread, &RenameButtonClass::ended, this, &MainWin::finishWork);
    updateControls();
}

void MainWin::CreateControls()
{
    FileListeBox = m_form.add<FileListView>("FileListeBox", {13, 11, 575, 144});
    RenameButton = m_form.button("RenameButton", {396, 185, 90, 20}, "Rename", plain(12));
    UndoButton = m_form.button("UndoButton", {496, 178, 90, 18}, "Undo", plain(10));
    PresetMenu = m_form.popup("PresetMenu", {11, 187, 90, 18}, "Preset", plain(10));
    PrefButton = m_form.button("PrefButton", {109, 185, 90, 20}, "Preferences", plain(12));

    connect(FileListeBox, &FileListView::removalRequested, this, &MainWin::askToRemoveRows);
    connect(RenameButton, &QPushButton::clicked, this, &MainWin::RenameButton_Action);
    connect(UndoButton, &QPushButton::clicked, this, &MainWin::Undo);
    connect(PrefButton, &QPushButton::clicked, this, &MainWin::preferencesRequested);
}

void MainWin::addKeys()
{
    connect(addCommandKey(this, Qt::Key_W), &QAction::triggered, this, &MainWin::quit);
    connect(addCommandKey(this, Qt::Key_Backspace), &QAction::triggered, this, [this] {
        if (m_settings.AddFilesStatus && AnzahlDatei > 0 && !isBusy())
            clearList();
    });

    QAction *stop = addCommandKey(this, Qt::Key_Period);
    // setShortcuts replaces the whole list, so the keys already there are put in again with the
    // new ones.
    stop->setShortcuts(stop->shortcuts() << Qt::Key_Period << Qt::Key_Escape << (Qt::CTRL | Qt::Key_Escape));
    connect(stop, &QAction::triggered, &RenameButtonThread, &RenameButtonClass::requestStop);
}

void MainWin::updateControls()
{
    // The count decides and not the rows, so rows left in view by a finished job can not be
    // renamed again.
    RenameButton->setEnabled(AnzahlDatei > 0);
    UndoButton->setEnabled(StatusUndo());
    PrefButton->setEnabled(!isBusy());
    PresetMenu->setEnabled(!isBusy());
    m_dropTarget->setEnabled(!isBusy());
    FileListeBox->setShowsJob(m_lastJob.has_value());
    emit stateChanged();
}

// Opening and closing

void MainWin::Event_Open()
{
    m_presets->GetPresetList();
    const std::optional<Status> stored = m_statusFile.read();
    // The stored row must exist now: with 3 presets, rows 0 to 2 are sound and 3 is not, and
    // without presets none is. An unsound row discards the stored window position too.
    const bool isSound = stored && stored->presetRow >= 0 && stored->presetRow < m_presets->presetCount();
    const Status status = isSound ? *stored : Status();

    // Positions are those of the inside, since the size of the frame is not known before the window shows.
    setGeometry(QRect(openingPosition(status.windowPosition, ContentSize.width()), sizeHint()));
    show();
    // A file that is not there could not be created, and the user has just been told so.
    if (!isSound && pathExists(m_statusFile.path()))
        writeStatus(status);
    if (m_presets->presetCount() > 0)
        m_presets->select(status.presetRow);
    releaseRequests();
}

void MainWin::quit()
{
    beginQuitting();
    cancelAllDialogs();
    // The dialogs' own event loops have to unwind first.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWin::closeEvent(QCloseEvent *event)
{
    beginQuitting();
    // While work is running the close is refused. m_quitting stays set, and finishWork calls quit
    // again once the work has ended.
    event->setAccepted(!isBusy());
    // For a window that is not visible, neither is the status written nor closed emitted, so a
    // repeated close event has no further effect.
    if (event->isAccepted() && isVisible()) {
        writeStatus({m_presets->PreS(), geometry().topLeft()});
        emit closed();
    }
}

void MainWin::beginQuitting()
{
    RenameButtonThread.requestEnd();
    // This is reached from quit and again from the close event that follows, yet the signal goes
    // out only once.
    if (!std::exchange(m_quitting, true))
        emit quitting();
}

void MainWin::writeStatus(const Status &status)
{
    if (const auto error = m_statusFile.FirstStatus(status))
        showFailure(this, "The status file could not be written.", m_statusFile.path(), error);
}

// Settings

QString MainWin::presetInEffect() const
{
    return m_presets->presetInEffect();
}

void MainWin::previewSettings(const RenameSettings &settings)
{
    m_settingsBar.show(settings);
}

void MainWin::reselectPreset(const QString &preset)
{
    // If the load fails, the settings that stay in effect must show again, and not those last previewed.
    if (!presetInEffect().isEmpty())
        m_settingsBar.show(m_settings);
    m_presets->reselect(preset);
}

void MainWin::followPresetRename(const QString &oldName, const QString &newName)
{
    m_presets->followRename(oldName, newName);
    // storeLastIndex finds the preset's file by the name kept with the job, so without this an
    // undo would look for the old file.
    if (m_lastJob && m_lastJob->preset == oldName)
        m_lastJob->preset = newName;
}

void MainWin::CreatName()
{
    if (usesAffixes(m_settings.mode().value_or(RenameMode::Numbering)))
        m_settings.NameNummer = m_settings.firstNumber();
    m_settingsBar.show(m_settings);
}

// The list

void MainWin::GoWeiter(const DropBuffer &items)
{
    m_waitingRequests.push_back(items);
    takeInWaitingRequests();
}

void MainWin::takeInWaitingRequests()
{
    // takeIn can show a message and call back here, so a request leaves the queue before it is
    // handled, and the conditions are tested again before the next one.
    while (!m_waitingRequests.empty() && !isBusy() && !m_holdsRequests) {
        const DropBuffer items = std::move(m_waitingRequests.front());
        m_waitingRequests.pop_front();
        takeIn(items, IntakeSource::OpenDocuments);
    }
}

void MainWin::releaseRequests()
{
    m_holdsRequests = false;
    takeInWaitingRequests();
}

void MainWin::takeIn(const DropBuffer &dropped, IntakeSource source)
{
    // A drop that names no item must not wipe a waiting list, or the last job, which Undo still
    // needs.
    if (!namesAnyItem(dropped) && (m_lastJob || AnzahlDatei > 0))
        return;

    FileListModel &rows = FileListeBox->rows();
    // The work is done on a copy, so a failed read leaves the shown list untouched. After a job
    // AnzahlDatei is 0, so the finished rows are replaced and not added to, even with
    // AddFilesStatus.
    WorkingFileList list = m_settings.AddFilesStatus && AnzahlDatei > 0 ? rows.list() : WorkingFileList();
    refreshFolderFlags(list);
    const bool searches = standsForContents(dropped, source);
    std::optional<UnreadItem> unread;
    if (searches) {
        if (m_settings.SubFolderStatus)
            m_monitor.announce(" Searching subfolders . . .");
        unread = DragDropFolders(list, dropped.front(), m_settings.SubFolderStatus);
    } else {
        unread = DragDropFiles(list, dropped);
    }
    if (unread) {
        // A part of what was given must not be renamed as if it were all of it, so the list stays as it was.
        if (AnzahlDatei > 0)
            m_monitor.showCount(AnzahlDatei, "File");
        else
            m_monitor.showReady();
        // A launch handed over while the message shows waits for it, and so comes after this one.
        const bool held = std::exchange(m_holdsRequests, true);
        if (searches)
            showFailure(this, "Nothing was listed, because a folder could not be read.", unread->path, unread->reason,
                        "Folder");
        else
            showFailure(this, "Nothing was listed, because an item could not be read.", unread->path, unread->reason,
                        "Item");
        // The former value comes back, not simply false, so a hold that askToRemoveRows has set
        // outlives a failed drop.
        m_holdsRequests = held;
        return takeInWaitingRequests();
    }
    sortByName(list);

    AnzahlDatei = list.size();
    // The journal and the results belong to the former rows, so the job is forgotten together with
    // them.
    m_lastJob.reset();
    rows.setList(std::move(list));
    FileListeBox->scrollToBottom();
    if (AnzahlDatei > 0)
        m_monitor.showCount(AnzahlDatei, "File");
    else
        m_monitor.setText("Folder contains no Files.");
    updateControls();
}

void MainWin::askToRemoveRows()
{
    if (isBusy() || AnzahlDatei == 0 || isAnyDialogOpen())
        return;
    auto *sheet = new DeleteMessageZeile(this);
    connect(sheet, &Sheet::quitRequested, this, &MainWin::quit);
    // finished comes for either answer, so the hold set below ends in both cases.
    connect(sheet, &QDialog::finished, this, [this](int answer) {
        if (answer == QDialog::Accepted)
            removeSelectedRows();
        FileListeBox->setFocus();
        releaseRequests();
    });
    // A request taken in now would replace or extend the rows while the user decides about the
    // selected ones.
    m_holdsRequests = true;
    sheet->show();
}

void MainWin::removeSelectedRows()
{
    FileListModel &rows = FileListeBox->rows();
    const int topRow = FileListeBox->verticalScrollBar()->value();
    rows.removeSelection(FileListeBox->selectionModel()->selection());
    AnzahlDatei = rows.rowCount();
    if (AnzahlDatei == 0)
        return clearList();
    // The old top row may be gone: from row 12 with 10 items left, the list scrolls to row 9.
    FileListeBox->scrollToRow(std::min(topRow, AnzahlDatei - 1));
    m_monitor.showCount(AnzahlDatei, "item");
}

void MainWin::clearList()
{
    FileListeBox->rows().setList({});
    AnzahlDatei = 0;
    m_monitor.showReady();
    updateControls();
}

// Jobs and undos

void MainWin::RenameButton_Action()
{
    if (isBusy() || m_quitting || isAnyDialogOpen())
        return;
    const bool presetIsLoaded = !presetInEffect().isEmpty();
    // The rows of a finished job stay in view while AnzahlDatei is 0, so the row count alone does
    // not show that anything is waiting.
    if (!m_prompts.checkSettings(m_settings, presetIsLoaded, FileListeBox->rows().rowCount()) || AnzahlDatei == 0)
        return;

    // The list was checked as it is now, so it must not change while the folder chooser is open.
    m_activity = Renaming;
    const bool hasTarget = ensureTargetFolder();
    if (hasTarget && startJob())
        return;
    m_activity = Idle;
    // A cancelled choice of folder ends the job and empties the list. An order that could not be made has said why,
    // and leaves the list to be renamed once the settings are mended.
    if (hasTarget)
        updateControls();
    else
        clearList();
    // A quit during the folder chooser could not close the window at that time, so it is repeated
    // now that no work is running.
    if (m_quitting)
        return quit();
    takeInWaitingRequests();
}

bool MainWin::ensureTargetFolder()
{
    const Path workFolder = m_presets->folder().workFolder();
    // Only copying and moving need a target, so other settings pass without a look at
    // DefaultTargetFolder.
    if (!(m_settings.UseCopyFile || m_settings.UseMoveFile)
        || isUsableTarget(lookUpPath(m_settings.DefaultTargetFolder), workFolder))
        return true;
    const std::optional<Path> folder = m_prompts.askForTargetFolder(workFolder);
    if (folder)
        m_settings.DefaultTargetFolder = decodeName(*folder);
    return folder.has_value();
}

bool MainWin::startJob()
{
    m_settings.NameNummer = m_settings.firstNumber();
    auto order = JobOrder::make(FileListeBox->rows().list(), m_settings, m_presets->folder().workFolder());
    if (!order) {
        m_prompts.reportUnmadeOrder(m_settings, order.error());
        return false;
    }
    // This is what an undo needs, taken down before the job runs. The preset is kept by name,
    // since another one may be in effect by the time of the undo.
    m_lastJob = {std::make_shared<UndoJournal>(), order->list.folders, presetInEffect(), m_settings.keepsLastIndex(),
                 m_settings.NameNummer};
    updateControls();
    FileListeBox->rows().setFolders(order->list.folders);
    RenameButtonThread.startJob(std::move(*order), m_lastJob->journal);
    return true;
}

void MainWin::Undo()
{
    if (!StatusUndo() || m_quitting || isAnyDialogOpen())
        return;
    m_activity = Undoing;
    updateControls();
    RenameButtonThread.startUndo(m_lastJob->journal);
}

void MainWin::showProgress(const ProgressBatch &batch)
{
    FileListeBox->rows().addResults(batch.reports);
    m_monitor.showProgress(batch.currentRow, FileListeBox->rows().rowCount(), batch.phase);
}

void MainWin::finishWork(const QString &failure)
{
    // m_activity tells which kind of work has ended, so it must stay set until the reset of
    // m_lastJob below has read it as well.
    const qint64 lastIndex = m_activity == Renaming ? finishJob() : finishUndo();
    AnzahlDatei = 0;
    m_monitor.showReady();
    CreatName();
    const int problemRow = FileListeBox->rows().firstProblemRow();
    if (problemRow >= 0)
        FileListeBox->scrollToRow(problemRow);

    if (!failure.isEmpty())
        showMessage(this, "The work was cut short by an unexpected error: " + failure);
    // This has to come before m_lastJob is reset, because it reads the preset's name and
    // keepsLastIndex from there.
    const std::error_code indexError = storeLastIndex(lastIndex);
    if (m_activity == Undoing)
        m_lastJob.reset();
    m_activity = Idle;
    updateControls();

    // QuitAfterJob takes effect only if no row has a problem, the work was not cut short, the
    // index was stored and no request is waiting. Otherwise the window stays, with the first
    // problem row scrolled into view.
    const bool allIsWell = problemRow < 0 && failure.isEmpty() && !indexError;
    if (m_quitting || (m_settings.QuitAfterJob && allIsWell && m_waitingRequests.empty()))
        return quit();
    takeInWaitingRequests();
    if (indexError && callsForPreferences(indexError))
        emit preferencesRequested();
}

/// Returns the last index that the job leaves.
qint64 MainWin::finishJob()
{
    const UndoJournal &journal = *m_lastJob->journal;
    if (!journal.steps.empty())
        FileListeBox->rows().setFolders(journal.sources.folders);
    // The index follows from rowsReached and not from the length of the list, so a stopped job
    // does not use up numbers for rows it did not come to.
    m_settings.NameNrLast = nthNumber(m_settings.NameNummer, m_settings.NameIncrement, journal.rowsReached);
    if (m_settings.RomNameNummer != 0)
        m_settings.RomNameNummer = 1;
    return m_settings.NameNrLast;
}

/// Returns the last index that the undone job had found.
qint64 MainWin::finishUndo()
{
    FileListeBox->rows().setFolders(m_lastJob->formerFolders);
    // Another preset may have been chosen since the job. Its index is then left alone, while the
    // returned value still goes to the job's own preset through storeLastIndex.
    if (presetInEffect() == m_lastJob->preset)
        m_settings.NameNrLast = m_lastJob->NameNummerUndo;
    return m_lastJob->NameNummerUndo;
}

std::error_code MainWin::storeLastIndex(qint64 lastIndex)
{
    if (!m_lastJob->keepsLastIndex)
        return {};
    const Path file = m_presets->folder().fileOf(m_lastJob->preset);
    const std::error_code error = SavePreSetForLastIDX(file, lastIndex);
    if (error)
        showFailure(this, "The last index could not be stored in the Preset " + inQuotes(m_lastJob->preset) + '.', file,
                    error);
    return error;
}
