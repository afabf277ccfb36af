#pragma once

#include "app/App.h"
#include "mainwindow/MainWin.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Prompts.h"
#include "support/Sandbox.h"

#include <QUrl>

/// The whole program in the test's process, with a Preferences folder of its own and a scripted user.
class AppFixture : public QObject, private Prompter
{
    Q_OBJECT

public:
    AppFixture();
    ~AppFixture() override;

    Sandbox config;
    Sandbox files;
    PresetFolder presets;

    QStringList messages; ///< the text of every box that was shown
    QStringList answers;  ///< captions of the buttons to press; when they run out, the default button is
    Paths choices;        ///< what the choosers return; when they run out, they are cancelled
    QList<QUrl> opened;   ///< what was handed to the desktop
    bool hasQuit = false;

    void savePreset(const QString &name, const Changes &changes = {});
    RenameSettings storedPreset(const QString &name) const;

    /// Starts the program, with \a changes made to "Default Set", as a launch with the items \a launched does.
    void start(const std::optional<Changes> &changes = {}, const Paths &launched = {});
    App &app() const { return *m_app; }
    MainWin &window() const { return m_app->mainWindow(); }

    /// The control or menu item of that name in the open windows.
    template <typename Control = QWidget>
    Control *find(const QString &name) const
    {
        settle();
        auto *control = window().findChild<Control *>(name);
        if (!control)
            qFatal("There is no %s", qPrintable(name));
        return control;
    }

    template <typename Window>
    bool isOpen() const
    {
        settle();
        return window().findChild<Window *>() != nullptr;
    }

    QString text(const QString &control) const;
    void click(const QString &control) const;
    /// Replaces a field's text by typing.
    void type(const QString &field, const QString &keys) const;
    /// Picks a row of a popup as the user does.
    void choose(const QString &popup, int row) const;
    /// Presses a key in whichever window is in front.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    void clickCell(const QString &list, int row, int column, Qt::KeyboardModifiers modifiers = {},
                   bool twice = false) const;
    QStringList column(const QString &list, int column) const;

    /// Drags items of `files` onto a control, or onto the main window. Returns whether they were accepted.
    bool drop(const QByteArrayList &items, const QString &control = {}) const;
    /// Creates these files and drops them on the main window.
    void dropNew(const QByteArrayList &names) const;
    /// Clicks a button that starts a job or an undo, and waits for its end.
    void runToEnd(const QString &button) const;
    void waitUntilIdle() const;
    void fireLaunchTimer() const;

    /// Delivers what is queued, and deletes the windows that have closed.
    static void settle();

public slots:
    void openUrl(const QUrl &url) { opened.append(url); }

private:
    int ask(QWidget *parent, const Question &question) override;
    std::optional<Path> choose(QWidget *parent, const FileType &type) override;

    std::unique_ptr<App> m_app;
};

#define WINDOW_TEST_MAIN(TestClass)                                                                                    \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        const Application application(argc, argv);                                                                     \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
