/*
 * Owns the main window and the two stores in the Preferences folder, and connects menu, sheets and
 * window by signals. Event_Open() prepares the stores, starts the launch timer and opens the
 * window. Items may arrive through openDocuments() before or after that, and go to the window
 * either way. If some have come by the time the timer fires, the rename starts by itself. Quitting
 * is left to the window, which reports back through its signals.
 */
#include "app/App.h"

#include "about/AboutTobrindel.h"
#include "app/FileTypes.h"
#include "app/Menu.h"
#include "mainwindow/MainWin.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Prompts.h"
#include "preferences/PrefWin.h"
#include "presets/SettingsFile.h"

#include <QAction>

using namespace std::chrono_literals;

App::App(const Path &preferencesFolder, QObject *parent)
    : QObject(parent)
    , m_presets(preferencesFolder)
    , m_statusFile(preferencesFolder)
    , m_mainWin(std::make_unique<MainWin>(m_presets, m_statusFile, FileTypes::SpecialAny))
    , Timer1(this)
{
    connect(m_mainWin.get(), &MainWin::preferencesRequested, this, &App::showPreferences);
    connect(m_mainWin.get(), &MainWin::quitting, this, &App::quitting);
    connect(m_mainWin.get(), &MainWin::closed, this, &App::finished);
    AddMenuHandlers();

    Timer1.setObjectName("Timer1");
    Timer1.setInterval(1800ms);
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &App::Timer1_Action);
}

// Defined here because the header only declares MainWin, and its unique_ptr needs the complete
// type to delete it.
App::~App() = default;

void App::Event_Open()
{
    // Items that come before the start wait until the window has opened, and later ones find the sweeps done.
    const Paths spared = std::exchange(m_itemsBeforeStart, std::nullopt).value_or(Paths());
    // Both folders are prepared even if the first fails, but only one message is shown, with the
    // status file going first.
    const std::error_code statusError = m_statusFile.prepare(spared);
    const std::error_code presetsError = m_presets.prepare(spared);
    if (statusError)
        showFailure(nullptr, "The Preferences folder could not be written.", m_statusFile.path(), statusError);
    else if (presetsError == SettingsError::NotAFolder || presetsError == SettingsError::LinkToNothing)
        showFailure(nullptr, "The Presets folder can not be used, so no Preset can be loaded or saved.",
                    m_presets.path(), presetsError, "Folder");
    else if (presetsError)
        showFailure(nullptr, "The Presets folder could not be created.", m_presets.path(), presetsError, "Folder");

    // Started after the preparation, so the time that it takes does not use up the 1.8 seconds in
    // which items are awaited.
    Timer1.start();
    m_mainWin->Event_Open();
}

void App::AddMenuHandlers()
{
    MainWin *window = m_mainWin.get();
    const Menu menu(window->menuBar());
    connect(menu.AboutTobrindelMenu, &QAction::triggered, this, &App::showAbout);
    connect(menu.PreferencesMenu, &QAction::triggered, this, &App::showPreferences);
    connect(menu.RenameMenu, &QAction::triggered, window, &MainWin::RenameButton_Action);
    connect(menu.FileQuit, &QAction::triggered, window, &MainWin::quit);
    connect(menu.EditUndo, &QAction::triggered, window, &MainWin::Undo);

    // Captures the Menu by value, since the local one is gone when the signal comes. The copied
    // pointers still lead to the actions in the menu bar. The direct call below sets the state for
    // the time before the first signal.
    const auto Event_EnableMenuItems = [menu, window] {
        menu.PreferencesMenu->setEnabled(!window->isBusy());
        menu.EditUndo->setEnabled(window->StatusUndo());
    };
    connect(window, &MainWin::stateChanged, this, Event_EnableMenuItems);
    Event_EnableMenuItems();
}

void App::openDocuments(const Paths &items)
{
    // A launch without items can only mean that the user is looking for the window.
    if (items.empty())
        return bringToFront(m_mainWin.get());
    // Counts items from before and after the start alike. Until Event_Open() has taken the list
    // away, they are also noted there to be spared by the sweeps.
    DragDropAppQuit += items.size();
    if (m_itemsBeforeStart)
        m_itemsBeforeStart->insert(m_itemsBeforeStart->end(), items.begin(), items.end());
    m_mainWin->GoWeiter(items);
}

// Fires once per start. Items that come later are listed, but wait for a click.
void App::Timer1_Action()
{
    if (DragDropAppQuit > 0)
        m_mainWin->RenameButton_Action();
}

void App::quit()
{
    m_mainWin->quit();
}

void App::showPreferences()
{
    MainWin *window = m_mainWin.get();
    // The sheet works on the window's settings, so it does not open during a job, while quitting
    // or over another dialog.
    if (window->isBusy() || window->isQuitting() || isAnyDialogOpen())
        return;

    auto *sheet =
        new PrefWin(window->settings(), m_presets, {FileTypes::SpecialFolder, FileTypes::TextNameListType}, window);
    sheet->setCurrentPreset(window->presetInEffect());
    connect(sheet, &PrefWin::presetLoaded, window, &MainWin::previewSettings);
    connect(sheet, &PrefWin::presetRenamed, window, &MainWin::followPresetRename);
    connect(sheet, &PrefWin::quitRequested, window, &MainWin::quit);
    // The window selects first and the sheet then asks it again, so both show the same preset even
    // if the selection has changed what is in effect.
    connect(sheet, &PrefWin::drawerClosed, window, [sheet, window] {
        window->reselectPreset(window->presetInEffect());
        sheet->setCurrentPreset(window->presetInEffect());
    });
    // Accepting selects DefaultSet. Any other ending goes back to the preset in effect, as the
    // sheet may have previewed another.
    connect(sheet, &PrefWin::finished, window, [window](int result) {
        window->reselectPreset(result == QDialog::Accepted ? DefaultSet : window->presetInEffect());
    });
    sheet->show();
}

void App::showAbout()
{
    auto *sheet = new AboutTobrindel(m_mainWin.get());
    connect(sheet, &Sheet::quitRequested, this, &App::quit);
    sheet->show();
}
