#pragma once

#include "presets/PresetFolder.h"
#include "presets/StatusFile.h"

#include <QTimer>

#include <memory>
#include <optional>

class MainWin;

/// The program as a whole. It opens the windows and wires them together, so that none needs to know another.
class App : public QObject
{
    Q_OBJECT

public:
    explicit App(const Path &preferencesFolder, QObject *parent = nullptr);
    ~App() override;

    /// Prepares the Preferences folder on a first start, and opens the main window.
    void Event_Open();
    /// Takes in the items of a launch. Those that come before the launch timer fires are renamed without a click.
    void openDocuments(const Paths &items);
    void quit();

    MainWin &mainWindow() const { return *m_mainWin; }

signals:
    /// The program ends as soon as nothing runs any more.
    void quitting();
    void finished();

private:
    void AddMenuHandlers();
    void Timer1_Action();
    void showPreferences();
    void showAbout();

    PresetFolder m_presets;
    StatusFile m_statusFile;
    std::unique_ptr<MainWin> m_mainWin;
    QTimer Timer1;
    size_t DragDropAppQuit = 0; ///< how many items have come through openDocuments()
    /// The items that came before the start, which the start's sweep of left-overs must not take for its own.
    std::optional<Paths> m_itemsBeforeStart = Paths();
};
