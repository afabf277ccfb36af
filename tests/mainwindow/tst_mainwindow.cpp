/*
 * Drives the program from outside as a user would: it puts presets and status files into a
 * sandbox, starts the window, sends keys, clicks and drops, and compares texts, colours, messages
 * and the trees on disk. Each window test has an AppFixture of its own, and some start it
 * repeatedly, so that a later start reads what was written before it. What has to be read at a
 * start is therefore put in place first. The test of two launches works without a window, on two
 * SingleInstance objects in two threads.
 */
#include "platform/ui/SingleInstance.h"
#include "preferences/PrefWin.h"
#include "support/AppFixture.h"

#include <QScreen>
#include <QThread>

namespace {

// Where a window 600 wide opens without a usable saved position. On a screen 1920 wide that is 660
// from the left, and the top is 170 on any screen.
QPoint centred()
{
    return {(QGuiApplication::primaryScreen()->geometry().width() - 600) / 2, 170};
}

/// Takes a look at the program each time a box comes up, then lets the prompter before it answer.
class Witness : public Prompter
{
public:
    // The prompter in charge has to be fetched before this one is installed, or ask() would end up
    // calling itself.
    explicit Witness(std::function<void()> look)
        : m_next(current())
        , m_look(std::move(look))
    {
        install(this);
    }
    // Puts back the prompter found at the start, so witnesses that overlap must go in the reverse
    // order of their making.
    ~Witness() override { install(&m_next); }

    int ask(QWidget *parent, const Question &question) override
    {
        m_look();
        return m_next.ask(parent, question);
    }
    std::optional<Path> choose(QWidget *parent, const FileType &type) override { return m_next.choose(parent, type); }

private:
    // Not owned: it must outlive the witness, which hands it back.
    Prompter &m_next;
    std::function<void()> m_look;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void presetAndPositionComeBack()
    {
        AppFixture f;
        f.start();
        QCOMPARE(f.text("PresetMenu"), "Default Set");
        QCOMPARE(f.text("JobMonitorFeld"), "Drop items here.");
        QCOMPARE(f.window().geometry().topLeft(), centred());
        QCOMPARE(f.window().centralWidget()->size(), QSize(600, 220));

        f.savePreset("Holiday", {{"NamePrefix", "<b>"},
                                 {"UseMoveFile", "True"},
                                 {"DefaultTargetFolder", f.files.text()},
                                 {"SubFolder", "True"}});
        f.start();
        // Row 0 is the Default Set, so the first saved preset is row 1.
        f.choose("PresetMenu", 1);
        f.window().setGeometry(QRect({120, 60}, f.window().size()));
        f.press(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        // Quitting takes a few turns of the event loop. The next start must wait for it, because
        // the row and position it reads back are saved on the way out.
        QTRY_VERIFY(f.hasQuit);

        f.start();
        QCOMPARE(f.text("PresetMenu"), "Holiday");
        QCOMPARE(f.window().geometry().topLeft(), QPoint(120, 60));
        QCOMPARE(f.text("PresetName"), "<b>01");
        QCOMPARE(f.text("FileHandlingFeld"), "Move file");
        QCOMPARE(f.find<Label>("FileHandlingFeld")->textColor(), QColor(255, 200, 20));
        // The first of these two lamps is lit by SubFolder in the preset, while nothing in the
        // preset lights the second.
        QCOMPARE(f.find<Box>("BGSubFolder")->look().fill, QColor(148, 151, 134));
        QCOMPARE(f.find<Box>("BGaq")->look().fill, QColor(214, 219, 191));
        QCOMPARE(f.messages, QStringList());
    }

    void lampsFollowEachLoadedPreset()
    {
        const QColor unlitFill(214, 219, 191), litFill(148, 151, 134);
        const QColor unlitText(191, 191, 191), litText(220, 220, 220), movingText(255, 200, 20);
        struct Case
        {
            Changes preset;
            // If a preset asks for both moving and copying, as the second case does, copying wins.
            QString fileHandling;
            QColor fileHandlingText;
            // NameLastIndex alone does not decide this: the third case sets it too, but together
            // with RenameMenuIDX 2 the lamp stays unlit.
            bool isLastIndexLit;
            QStringList litLamps;
        };
        AppFixture f;
        const QString target = f.files.text();
        // Loaded in this order into one window, so that no lamp may keep what the preset before it showed.
        const QList<Case> cases = {
            {{{"UseMoveFile", "True"}, {"DefaultTargetFolder", target}, {"NameLastIndex", "True"}},
             "Move file",
             movingText,
             true,
             {}},
            {{{"UseMoveFile", "True"}, {"UseCopyFile", "True"}, {"DefaultTargetFolder", target}},
             "Copy file",
             litText,
             false,
             {}},
            {{{"NameLastIndex", "True"}, {"RenameMenuIDX", "2"}, {"AddFiles", "True"}, {"QuitAfterJob", "True"}},
             "....... file",
             unlitText,
             false,
             {"BGaf", "BGaq"}},
            {{{"SubFolder", "True"}, {"OFDate", "True"}},
             "....... file",
             unlitText,
             false,
             {"BGSubFolder", "BGNewDate"}},
        };
        for (int row = 0; row < cases.size(); ++row)
            f.savePreset(QString("P%1").arg(row + 1), cases[row].preset);
        f.start();

        for (int row = 0; row < cases.size(); ++row) {
            const Case &wanted = cases[row];
            f.choose("PresetMenu", row + 1);
            QCOMPARE(f.text("PresetMenu"), QString("P%1").arg(row + 1));
            QCOMPARE(f.text("FileHandlingFeld"), wanted.fileHandling);
            QCOMPARE(f.find<Label>("FileHandlingFeld")->textColor(), wanted.fileHandlingText);
            // There are three text colours but two fills: moving and copying share the lit one.
            QCOMPARE(f.find<Box>("BGFileHandling")->look().fill,
                     wanted.fileHandlingText == unlitText ? unlitFill : litFill);
            QCOMPARE(f.find<Box>("BGLastIDX")->look().fill, wanted.isLastIndexLit ? litFill : unlitFill);
            QCOMPARE(f.find<Label>("txtLastIDX")->textColor(), wanted.isLastIndexLit ? litText : unlitText);
            // Lamps that should be dark are checked as well. After the third preset lights BGaf
            // and BGaq, the fourth has to put both out.
            for (const char *lamp : {"BGaf", "BGaq", "BGSubFolder", "BGNewDate"})
                QCOMPARE(f.find<Box>(lamp)->look().fill, wanted.litLamps.contains(lamp) ? litFill : unlitFill);
        }
        QCOMPARE(f.messages, QStringList());
    }

    void badStatusOpensAsAFirstStart_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Builds a well-formed file, so that in the rows using it just the values are at fault.
        const auto status = [](QByteArray row, QByteArray left, QByteArray top) -> QByteArray {
            return "<plist><dict><key>PresetStatus</key><string>" + row + "</string><key>WinPosLeft</key><string>"
                   + left + "</string><key>WinPosTop</key><string>" + top + "</string></dict></plist>";
        };
        QTest::newRow("garbage") << QByteArray("garbage");
        QTest::newRow("short") << QByteArray("<plist><dict/></plist>");
        // One bad value discards the others: although 50 and 50 are given as the position, the
        // window is expected to open centred.
        QTest::newRow("row is gone") << status("7", "50", "50");
        QTest::newRow("negative row") << status("-1", "50", "50");
        QTest::newRow("above the screen") << status("0", "50", "43");
        QTest::newRow("on no screen") << status("0", "90000", "50");
    }

    void badStatusOpensAsAFirstStart()
    {
        QFETCH(QByteArray, content);
        AppFixture f;
        f.config.add({{"com.Tobrindel.plist", content}});
        f.start();
        QCOMPARE(f.window().presetInEffect(), "Default Set");
        QCOMPARE(f.window().geometry().topLeft(), centred());
        // The start also has to leave a readable file behind, even where it found garbage.
        QCOMPARE(StatusFile(f.config.path()).read().value().presetRow, 0);
    }

    void unwritablePreferencesAreReportedAndDoNotPreventQuitting()
    {
        AppFixture f;
        f.config.add({{"file", "in the way"}});
        // Nothing can be created below a plain file, not even by the superuser, whom mere
        // permissions would not stop.
        qputenv("XDG_CONFIG_HOME", f.config.path("file/below").c_str());
        f.start();
        QCOMPARE(f.messages.size(), 1);

        f.dropNew({"a"});
        f.runToEnd("RenameButton");
        // Without a preset in effect the job is refused before it touches the dropped file.
        QVERIFY(f.messages.last().startsWith("No Preset has been loaded."));
        QCOMPARE(f.files.tree(), filesNamed({"a"}));

        f.press(Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(f.hasQuit);
        QVERIFY(f.messages.last().startsWith("The status file could not be written."));
    }

    void presetsFolderThatIsNoFolderIsReported()
    {
        AppFixture f;
        f.config.add({{"com.Tobrindel.Presets", "-> gone"}});
        f.start();
        QCOMPARE(f.messages, {"The Presets folder can not be used, so no Preset can be loaded or saved.\n\nFolder: "
                              + f.config.text("com.Tobrindel.Presets") + "\nReason: it is a link that leads nowhere."});
        // The link itself has to stay as it is, and not be replaced by a new folder.
        QCOMPARE(f.config.tree().value("com.Tobrindel.Presets"), "-> gone");
    }

    void failedLoadKeepsThePresetInEffect()
    {
        AppFixture f;
        f.savePreset(DefaultSet, {{"NamePrefix", "mine"}});
        // Both follow the Default Set in the menu, as rows 1 and 2. One is a file without content,
        // the other a folder where a file is expected.
        f.config.add({{"com.Tobrindel.Presets/Empty.plist", ""}, {"com.Tobrindel.Presets/Folder.plist/", ""}});
        f.start();
        // Taken after the start, so that whatever the start itself writes does not count as a
        // change.
        const Tree before = f.config.tree();

        f.choose("PresetMenu", 1);
        QVERIFY(!f.isOpen<PrefWin>());
        f.choose("PresetMenu", 2);
        QVERIFY(f.isOpen<PrefWin>());
        // The folder, unlike the empty file, brings up the preferences. Cancelling them must save
        // nothing, which the comparison of the trees below confirms.
        f.click("CancelButton");

        QCOMPARE(f.messages.size(), 2);
        QVERIFY(f.messages[0].contains("''Empty''") && f.messages[0].contains("damaged"));
        QCOMPARE(f.text("PresetMenu"), "Default Set");
        QCOMPARE(f.window().settings().NamePrefix, "mine");
        QCOMPARE(f.config.tree(), before);
    }

    void closingThePreferencesNeverOpensThemAgain()
    {
        AppFixture f;
        // Here the Default Set itself can not be loaded, so there is no preset to fall back on and
        // the menu stays blank after the cancel.
        f.config.add({{"com.Tobrindel.Presets/Default Set.plist", "<plist/>"}});
        f.start();
        f.click("CancelButton");
        QVERIFY(!f.isOpen<PrefWin>());
        QCOMPARE(f.text("PresetMenu"), "");
    }

    void oldPresetIsAnnouncedOnceItIsInEffect()
    {
        AppFixture f;
        f.start();
        f.config.add({{"com.Tobrindel.Presets/Old.plist", "<plist><dict><key>SubFolder</key><string>True</string>"
                                                          "<key>NamePrefix</key><string>old</string></dict></plist>"}});
        f.start();
        QStringList behindTheNotice;
        // Installed after the second start, so it sees no box of that start, just the notice that
        // choosing the preset brings up.
        const Witness witness([&] {
            const auto *lamp = f.window().findChild<Box *>("BGSubFolder");
            behindTheNotice = {f.window().findChild<Label *>("PresetName")->text(),
                               lamp->look().fill == QColor(148, 151, 134) ? "lit" : "unlit",
                               f.window().settings().NamePrefix,
                               f.window().findChild<PopupMenu *>("PresetMenu")->text()};
        });
        f.choose("PresetMenu", 1);
        QCOMPARE(f.messages, {"''Old'' is an old Preset.\n\nIt is converted to the new format now.\n"
                              "Please check this Preset if it is still up-to-date and save it again."});
        // The label, the lamp, the settings and the menu all show the new preset while the notice
        // is still up, so the notice comes after the change.
        QCOMPARE(behindTheNotice, QStringList({"old01", "lit", "old", "Old"}));
    }

    void dropsReplaceOrAdd()
    {
        AppFixture f;
        f.savePreset("Adding", {{"AddFiles", "True"}});
        f.start();
        f.dropNew({"b"});
        QCOMPARE(f.text("JobMonitorFeld"), "1 File  loaded . . .");
        f.dropNew({"a\xff\n%23#<b>", "c"});
        // A byte that is not valid UTF-8 is shown as the replacement character and a line break as
        // an arrow, so each name stays on one row. The percent sign and the tag are shown as they
        // are.
        QCOMPARE(f.column("FileListeBox", 1), QStringList({"a\uFFFD↵%23#<b>", "b", "c"}));
        QCOMPARE(f.text("JobMonitorFeld"), "3 Files  loaded . . .");
        f.press(Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(f.column("FileListeBox", 1), QStringList());
        QCOMPARE(f.text("JobMonitorFeld"), "R e a d y");

        f.choose("PresetMenu", 1);
        f.dropNew({"x"});
        f.dropNew({"y"});
        f.press(Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(f.column("FileListeBox", 1), {"y"});
        f.dropNew({"empty/"});
        QCOMPARE(f.text("JobMonitorFeld"), "Folder contains no Files.");
        QVERIFY(!f.find("RenameButton")->isEnabled());
    }

    void itemsOfALaunchThatLookLikeLeftOversStay()
    {
        AppFixture f;
        f.start();
        // Named as a write that was killed names its stand-in, in the two folders that the start clears of them.
        const QByteArray given = ".tobrindel-0123456789abc";
        // Here the folder has the telling name, not the item given to the launch, which lies
        // inside it.
        const QByteArray holder = "com.Tobrindel.Presets/.tobrindel-0123456789abd/";
        const QByteArray linked = ".tobrindel-0123456789abf/";
        const QByteArray leftOver = ".tobrindel-0123456789abe";
        f.config.add({{given, "mine"},
                      {holder + "photo", "mine too"},
                      {linked + "scan", "mine as well"},
                      {leftOver, "left over"}});
        // The launch gets this link, whose own name is harmless, but it leads to a folder that
        // looks like a left-over.
        f.files.add({{"link", "-> " + QByteArray::fromStdString(f.config.path(linked))}});

        f.start({}, {f.config.path(given), f.config.path(holder + "photo"), f.files.path("link")});
        QCOMPARE(f.column("FileListeBox", 1), QStringList({given, "link", "photo"}));
        QCOMPARE(f.text("JobMonitorFeld"), "3 Files  loaded . . .");
        const Tree after = f.config.tree();
        QCOMPARE(after.value(given), "mine");
        QCOMPARE(after.value(holder + "photo"), "mine too");
        QCOMPARE(after.value(linked + "scan"), "mine as well");
        // The one entry that no launched item is, lies in or leads to is cleared away, which shows
        // that the clearing did take place.
        QVERIFY(!after.contains(leftOver));
    }

    void selectedRowsAreRemovedAfterAQuestion()
    {
        AppFixture f;
        f.start();
        f.dropNew({"a", "b", "c", "d"});
        f.clickCell("FileListeBox", 1, 1);
        // Rows count from 0, so this selects b and d.
        f.clickCell("FileListeBox", 3, 1, Qt::ControlModifier);
        f.press(Qt::Key_Backspace);
        f.click("ButtCancel");
        f.press(Qt::Key_Backspace);
        // The first question was cancelled and changed nothing. Return answers the second one like
        // its Ok button.
        f.press(Qt::Key_Return);
        QCOMPARE(f.column("FileListeBox", 1), QStringList({"a", "c"}));
        QCOMPARE(f.text("JobMonitorFeld"), "2 items  loaded . . .");

        // Nothing may swap the list under the question.
        f.press(Qt::Key_A, Qt::ControlModifier);
        f.press(Qt::Key_Backspace);
        // This request arrives while the question is open, so it has to wait: the list still holds
        // a and c below, and d appears once the question is answered.
        f.app().openDocuments({f.files.path("d")});
        f.fireLaunchTimer();
        QVERIFY(!f.drop({"b"}));
        QCOMPARE(f.column("FileListeBox", 1), QStringList({"a", "c"}));
        f.click("ButtOk");
        QCOMPARE(f.column("FileListeBox", 1), {"d"});
        // Removing rows takes items off the list and leaves the files on disk alone.
        QCOMPARE(f.files.tree(), filesNamed({"a", "b", "c", "d"}));
    }

    void gesturesOpenTheItemOfTheCell()
    {
        AppFixture f;
        f.start();
        f.dropNew({"in/a#\xff", "in/b"});
        // Takes the name that the second item would get, so that its renaming fails and its row
        // has no new item to open.
        f.files.add(filesNamed({"in/02/"}));
        const auto opens = [&](int row, int column, Qt::KeyboardModifiers modifiers, bool twice) {
            f.opened.clear();
            f.clickCell("FileListeBox", row, column, modifiers, twice);
            // Works on the encoded bytes, because a name with the byte ff would not survive the
            // way through text. If nothing was opened, the result is empty.
            const QByteArray path = f.opened.value(0).toEncoded().mid(qstrlen("file://"));
            return QByteArray::fromPercentEncoding(path).mid(f.files.path().size() + 1);
        };
        const auto both = Qt::ControlModifier | Qt::ShiftModifier;

        QCOMPARE(opens(0, 2, {}, true), "in/a#\xff");
        QCOMPARE(opens(0, 0, both, false), "in");
        // A double click with Ctrl held opens nothing.
        QCOMPARE(opens(0, 1, Qt::ControlModifier, true), "");
        f.runToEnd("RenameButton");
        QCOMPARE(opens(0, 2, {}, true), "in/01");
        QCOMPARE(opens(0, 2, both, false), "in/01");
        QCOMPARE(opens(0, 1, both, false), "in");
        QCOMPARE(opens(0, 0, {}, true), "");
        // The second item was not renamed, so its last column has nothing to open, and no message
        // appears either.
        QCOMPARE(opens(1, 2, {}, true), "");
        QCOMPARE(f.messages, QStringList());
        // The middle column still stands for the old name, which is gone since the job, so opening
        // it is reported.
        QCOMPARE(opens(0, 1, {}, true), "");
        QVERIFY(f.messages.value(0).startsWith("Can't open file/folder '"));
    }

    void laterLaunchWaitsForAnEndingOneInsteadOfHandingOver()
    {
        const Sandbox folder;
        auto ending = std::make_unique<SingleInstance>(folder.path());
        QCOMPARE(ending->claim({}), SingleInstance::First);
        int handedOver = 0;
        connect(ending.get(), &SingleInstance::launched, this, [&] { ++handedOver; });
        // The ending program goes, and frees its lock, only once it has sent the later launch away.
        connect(ending.get(), &SingleInstance::turnedAway, this, [&] {
            // Queued, because the object must not be destroyed while it is still sending this very
            // signal.
            QMetaObject::invokeMethod(
                this, [&] { ending.reset(); }, Qt::QueuedConnection);
        });
        ending->stopAnswering();

        // Written by the other thread and read by this one, hence atomic. It stays -1 until
        // claim() has returned there.
        std::atomic<int> role = -1;
        const std::unique_ptr<QThread> later(
            QThread::create([&] { role = SingleInstance(folder.path()).claim({"/photo"}); }));
        later->start();
        // Waits with the event loop running, since the ending instance is released from that loop.
        // Calling wait() first would block it, and the later launch with it.
        QTRY_VERIFY(role != -1);
        // A QThread must have finished before it is destroyed, and the role is set shortly before
        // that.
        later->wait();
        QCOMPARE(role, SingleInstance::First);
        QCOMPARE(handedOver, 0);
    }

    void uncaughtFailureIsShownAndTheProgramGoesOn()
    {
        AppFixture f;
        struct Thrower : QObject
        {
            // QObject hands events of the type User to this method, so the exception leaves an
            // event handler in the midst of the event loop.
            void customEvent(QEvent *) override { throw std::runtime_error("out of cheese"); }
        } thrower;
        // The event queue takes ownership of the event. It is delivered in settle(), and getting
        // past that call shows that the program went on.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        f.settle();
        QVERIFY(f.messages.value(0).endsWith("out of cheese"));
    }
};

WINDOW_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
