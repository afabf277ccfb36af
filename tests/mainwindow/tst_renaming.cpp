/*
 * Drives the whole window through rename jobs and their undo, and checks the files, the list's
 * cells, the stored presets and the messages afterwards. A test sets up an AppFixture, brings
 * items in by a drop or a launch, starts the job by button, key or launch timer, waits until the
 * window is idle and then compares. Jobs run on a thread of their own, so a test that must act in
 * the middle of one holds it at a chosen rename with a Gate. Failures are made up through Faults
 * hooks, where a returned 0 lets the system call go on and an errno value makes it fail.
 */
#include "platform/Random.h"
#include "platform/ui/Sheet.h"
#include "support/AppFixture.h"
#include "support/Faults.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>

namespace {

/// Holds the job inside its rename to \a name until it is released.
class Gate
{
public:
    // The name is kept as a view by the hook, so its text must outlive the gate; the tests here
    // pass string literals.
    explicit Gate(std::string_view name)
    {
        // Runs on the job's thread. The arrival is noted before the wait, so a test that sees
        // hasArrived() knows that the job is at this rename and that the rename has not been made
        // yet. The path compared is the bare new name, such as "02".
        m_faults.before = [this, name](auto call, auto path) {
            if (call == "renameat2" && path == name) {
                m_arrived = true;
                m_open.acquire();
            }
            return 0;
        };
    }

    // A failed check returns from the test early, and without this release the job's thread would
    // wait in the hook for good. The semaphore counts, so a release that comes before the job
    // arrives is not lost, and a second one does no harm.
    ~Gate() { release(); }
    bool hasArrived() const { return m_arrived; }
    void release() { m_open.release(); }

private:
    // Set on the job's thread and polled on the window's, hence atomic.
    std::atomic<bool> m_arrived = false;
    QSemaphore m_open;
    // Declared last so that it is destroyed first: the hook uses the flag and the semaphore above.
    Faults m_faults;
};

// Numbering goes on from 5: two files become 05 and 06, and 7 is stored as the next number. Undo
// has to bring the 5 back.
const Changes LastIndex = {{"NameLastIndex", "True"}, {"NameLastIndexValue", "5"}};

} // namespace

// QTest runs each private slot as a test, and a slot ending in "_data" supplies the rows for the
// one it is named after. The tests build a new AppFixture each, or one per case, so no window or
// list is carried from one to the next.
class TestRenaming : public QObject
{
    Q_OBJECT

private slots:
    void jobAndUndoDriveTheWindow()
    {
        AppFixture f;
        f.start(LastIndex);
        f.dropNew({"a.jpg", "b.jpg"});
        f.press(Qt::Key_Escape); // A request from before the job does not count.
        f.press(Qt::Key_R, Qt::ControlModifier);
        f.waitUntilIdle();
        QCOMPARE(f.column("FileListeBox", 2), QStringList({"05.jpg", "06.jpg"}));
        QCOMPARE(f.text("JobMonitorFeld"), "R e a d y");
        // The field already shows the number the next job would start with, and the preset on disk
        // agrees with it.
        QCOMPARE(f.text("PresetName"), "07");
        QCOMPARE(f.storedPreset(DefaultSet).NameNrLast, 7);
        QVERIFY(!f.find("RenameButton")->isEnabled());

        // The job has turned "a.jpg" into "05.jpg", so the second drop names a path where nothing
        // is left.
        QVERIFY(f.drop({}) && f.drop({"a.jpg"})); // Neither brings an item, so the undo stays.
        f.press(Qt::Key_Z, Qt::ControlModifier);
        f.waitUntilIdle();
        QCOMPARE(f.files.tree(), filesNamed({"a.jpg", "b.jpg"}));
        QCOMPARE(f.column("FileListeBox", 2), QStringList({"", ""}));
        QCOMPARE(f.text("PresetName"), "05");
        QCOMPARE(f.storedPreset(DefaultSet).NameNrLast, 5);
        // Undo works once: when it is done, both the button and the menu entry are off.
        QVERIFY(!f.find("UndoButton")->isEnabled() && !f.find<QAction>("EditUndo")->isEnabled());
        QCOMPARE(f.messages, QStringList());
    }

    void unexpectedErrorCutsTheJobShortWithAMessage()
    {
        AppFixture f;
        // A random range from 1 to 1 leaves a single possible number, so the names that come out
        // can be foretold: "1a" and "1b".
        f.start(Changes{{"RenameMenuIDX", "5"}, {"RandomRangeU_", "1"}, {"RandomRangeO_", "1"}});
        f.dropNew({"a", "b"});
        // The job's second draw fails; the window draws for its example too.
        setRandomSource([draws = 0](int low, int) mutable {
            // Only draws off the window's thread are counted, so the window's own draws can not
            // use up the one that is let through. The count lives in the lambda, which is why it
            // is mutable.
            if (QThread::currentThread() != qApp->thread() && ++draws > 1)
                throw std::bad_alloc();
            return low;
        });
        // The random source is set for the whole process. The guard takes the lambda out again
        // even if a check below returns early, so later tests do not draw from it.
        const auto restore = qScopeGuard([] { setRandomSource({}); });
        f.runToEnd("RenameButton");
        QCOMPARE(f.messages, {"The work was cut short by an unexpected error: std::bad_alloc"});
        // The first draw succeeded, and still neither row has a new name and neither file has
        // changed.
        QCOMPARE(f.column("FileListeBox", 2), QStringList({"", ""}));
        QCOMPARE(f.files.tree(), filesNamed({"a", "b"}));

        // The window goes on as before.
        setRandomSource([](int low, int) { return low; });
        f.dropNew({"a", "b"});
        f.runToEnd("RenameButton");
        QCOMPARE(f.column("FileListeBox", 2), QStringList({"1a", "1b"}));
        // Still only the message from the first job; the second one added none.
        QCOMPARE(f.messages.size(), 1);
    }

    void undoGoesByTheJobAndNotByThePresetNowLoaded()
    {
        AppFixture f;
        // This preset differs from "A" in both ways that matter to undo: it copies instead of
        // renaming, and its index is 90. An undo that went by it would treat the renamed file as a
        // copy or set back the wrong index.
        f.savePreset("Copy",
                     {{"UseCopyFile", "True"}, {"DefaultTargetFolder", f.files.text()}, {"NameLastIndexValue", "90"}});
        f.savePreset("A", LastIndex);
        f.start();
        f.dropNew({"a"});
        f.runToEnd("RenameButton");
        // Loads "Copy" between the job and its undo; the 90 found in the window's settings at the
        // end shows that it was loaded and stayed so.
        f.choose("PresetMenu", 1);
        f.runToEnd("UndoButton");
        QCOMPARE(f.files.tree(), filesNamed({"a"}));
        QCOMPARE(f.storedPreset("A").NameNrLast, 5);
        QCOMPARE(f.storedPreset("Copy").NameNrLast, 90);
        QCOMPARE(f.window().settings().NameNrLast, 90);
    }

    void windowStaysLiveButRefusesChangesDuringAJob()
    {
        AppFixture f;
        f.start(Changes{{"AddFiles", "True"}});
        f.dropNew({"a", "b", "c"});
        // Put in the folder but not dropped, so it is no part of the job and can be offered to the
        // window while that runs.
        f.files.add(filesNamed({"late"}));
        // The first file is done by the time the job stops at "02". That gives a known state in
        // the middle: "01" in the first row, the other two empty.
        Gate gate("02");
        f.click("RenameButton");
        QTRY_VERIFY(gate.hasArrived());
        // The display is polled here and below, because the job's progress reaches the window only
        // after a delay.
        QTRY_COMPARE(f.text("JobMonitorFeld"), "File 2 of 3");
        QTRY_COMPARE(f.find<Box>("BGRename")->look().fill, QColor(220, 80, 0));
        QCOMPARE(f.column("FileListeBox", 2), QStringList({"01", "", ""}));

        // From here on come the ways to start, change or extend the list while the job is held.
        // None may open a dialog or alter the three rows.
        f.click("RenameButton");
        f.clickCell("FileListeBox", 2, 1);
        f.press(Qt::Key_Backspace);
        f.press(Qt::Key_Backspace, Qt::ControlModifier);
        f.press(Qt::Key_Comma, Qt::ControlModifier);
        f.app().openDocuments({f.files.path("late")});
        QVERIFY(!f.drop({"late"}));
        QVERIFY(!isAnyDialogOpen());
        QVERIFY(!f.find("PresetMenu")->isEnabled() && !f.find("PrefButton")->isEnabled());
        QCOMPARE(f.column("FileListeBox", 1).size(), 3);

        gate.release();
        f.waitUntilIdle();
        QCOMPARE(f.files.tree().keys(), QByteArrayList({"01", "02", "03", "late"}));
        // The two ways of bringing in "late" differ: the drop was refused outright, but the opened
        // document was kept and is listed once the job is over. It replaces the finished rows
        // despite "AddFiles", and it is not renamed.
        QCOMPARE(f.column("FileListeBox", 1), {"late"});
    }

    void jobCanBeStopped_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QByteArrayList>("names");
        // "No" ends the job and "Yes" lets it go on, while quitting stops it without a question.
        // The rename under way is finished in each case, so "01" exists in all three rows.
        QTest::newRow("no") << Qt::Key_Escape << QStringList{"No"} << QByteArrayList{"01", "b", "c"};
        QTest::newRow("yes") << Qt::Key_Period << QStringList{"Yes"} << QByteArrayList{"01", "02", "03"};
        QTest::newRow("quit") << Qt::Key_Q << QStringList() << QByteArrayList{"01", "b", "c"};
    }

    void jobCanBeStopped()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QStringList, answers);
        QFETCH(QByteArrayList, names);
        AppFixture f;
        f.start();
        f.dropNew({"a", "b", "c"});
        // The answers must be laid out before the key is pressed, since the question may come up
        // while the job is still held.
        f.answers = answers;
        Gate gate("01");
        f.click("RenameButton");
        QTRY_VERIFY(gate.hasArrived());
        f.press(key, key == Qt::Key_Q ? Qt::ControlModifier : Qt::NoModifier);
        // Even after the quit key the program has to stay until the job has let go of the file it
        // is working on.
        QVERIFY(!f.hasQuit);
        gate.release();
        f.waitUntilIdle();

        QCOMPARE(f.files.tree().keys(), names);
        QCOMPARE(f.messages.size(), answers.size());
        // The stored number follows the files really renamed: 4 after three of them, 2 when the
        // job stopped after the first.
        QCOMPARE(f.storedPreset(DefaultSet).NameNrLast, names.contains("03") ? 4 : 2);
        QTRY_COMPARE(f.hasQuit, key == Qt::Key_Q);
    }

    void undoRunsToItsEndBeforeTheProgramQuits()
    {
        AppFixture f;
        f.start(LastIndex);
        f.dropNew({"a", "b"});
        f.runToEnd("RenameButton");
        // Made only after the job has ended, so it catches the undo's rename back to "a".
        Gate gate("a");
        f.click("UndoButton");
        QTRY_VERIFY(gate.hasArrived());
        // Escape would bring up a question during a job, but an undo is not to be stopped: the
        // empty message list below shows that nothing was asked. The quit is put off until both
        // files have their old names back.
        f.press(Qt::Key_Escape);
        f.press(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!f.hasQuit);
        gate.release();
        f.waitUntilIdle();

        QCOMPARE(f.files.tree(), filesNamed({"a", "b"}));
        QCOMPARE(f.storedPreset(DefaultSet).NameNrLast, 5);
        QCOMPARE(f.messages, QStringList());
        QTRY_VERIFY(f.hasQuit);
    }

    void failedRowKeepsTheProgramOpenAndComesIntoView()
    {
        AppFixture f;
        f.start(Changes{{"QuitAfterJob", "True"}});
        QByteArrayList names;
        // 26 rows give the list enough length to scroll, so that the third can come to the top.
        for (char letter = 'a'; letter <= 'z'; ++letter)
            names.append(QByteArray(1, letter));
        // Stands in the way of the third item: "c" would become "03".
        f.files.add(filesNamed({"03"}));
        f.dropNew(names);
        f.runToEnd("RenameButton");
        QCOMPARE(f.messages, {"There is already an item with the name ''03''.\n\n"
                              "Do you want to replace it? A replaced item can not be brought back."});
        // No answer was laid out, so the item is skipped. Its number is not handed on: "d" still
        // becomes "04".
        QCOMPARE(f.column("FileListeBox", 2).mid(1, 3), QStringList({"02", "Not renamed: skipped", "04"}));
        // Row 2, the failed one, is the first in view, though the rows after it were worked on
        // later.
        QCOMPARE(f.find<ListBox>("FileListeBox")->rowAt(0), 2);
        QVERIFY(!f.hasQuit);

        // The failed row held back the quit that the preset asks for. The undo leaves no such row,
        // so the program now quits.
        f.runToEnd("UndoButton");
        QTRY_VERIFY(f.hasQuit);
    }

    void lastIndexThatCannotBeStoredIsReported()
    {
        AppFixture f;
        f.start(Changes{{"QuitAfterJob", "True"}});
        f.dropNew({"a"});
        // Removed only after the start: the window has its settings and can do the job, and just
        // the storing of the index afterwards fails.
        QVERIFY(!f.presets.remove(DefaultSet));
        f.runToEnd("RenameButton");
        QVERIFY(f.messages.value(0).startsWith("The last index could not be stored"));
        QVERIFY(!f.hasQuit);
    }

    void unfitSettingsStartNoJob()
    {
        // Tries a job on two files in a fixture of its own. If the files are untouched it returns
        // the messages, joined by "|", and otherwise "renamed", so one string tells both outcomes
        // apart.
        const auto refusal = [](const char *mode, const QByteArray &nameList) {
            AppFixture f;
            f.config.add({{"list", nameList}});
            f.start(Changes{{"RenameMenuIDX", mode}, {"ImportFileListPath_", f.config.text("list")}});
            f.dropNew({"a", "b"});
            f.runToEnd("RenameButton");
            return f.files.tree() == filesNamed({"a", "b"}) ? f.messages.join('|') : "renamed";
        };
        QVERIFY(refusal("24", "x,y,z")
                    .contains("contains 3 names but you dropped 2 items to rename.\n"
                              "Please check the name list for the number of names or drop 3 items"));
        QVERIFY(refusal("24", "").startsWith("Can not find any name in the name list."));
        QVERIFY(refusal("7", "").contains("unknown rename mode"));
        // The same set-up with two names for two items goes through, which shows that the refusals
        // above come from the settings and not from the way the test is built.
        QCOMPARE(refusal("24", "x,y"), "renamed");
    }

    void missingDefaultFolderIsAskedFor()
    {
        AppFixture f;
        f.files.add(filesNamed({"gone/", "new/"}));
        // The folder must exist at the start and is removed after it, so the loss is found only
        // when the job is about to begin.
        f.start(Changes{{"UseCopyFile", "True"}, {"DefaultTargetFolder", f.files.text("gone")}});
        ::rmdir(f.files.path("gone").c_str());

        f.dropNew({"a"});
        // No choice is laid out for the folder chooser, so the job does not take place. The list
        // is emptied, there is nothing to undo, and the preferences can be opened again.
        f.runToEnd("RenameButton");
        QCOMPARE(f.column("FileListeBox", 1), QStringList());
        QVERIFY(!f.find("UndoButton")->isEnabled() && f.find("PrefButton")->isEnabled());

        f.dropNew({"a"});
        // The first choice, the presets' work folder, is not accepted as a target; the copy ends
        // up in the second, "new", and the original stays where it was.
        f.choices = {f.presets.workFolder(), f.files.path("new")};
        f.runToEnd("RenameButton");
        QCOMPARE(f.files.tree(), Tree({{"a", "a"}, {"new/", ""}, {"new/01", "a"}}));
    }

    void orderThatCanNotBeMadeSaysWhy()
    {
        // Of the folders that pass the check before a job, only a chosen one that is no absolute path makes no order.
        // The system's chooser never gives one; the test's does.
        AppFixture f;
        f.files.add(filesNamed({"gone/", "new/"}));
        f.start(Changes{{"UseMoveFile", "True"}, {"DefaultTargetFolder", f.files.text("gone")}});
        ::rmdir(f.files.path("gone").c_str());
        const QString folderBefore = QDir::currentPath();
        // The current folder belongs to the process, so it has to be put back for the tests that
        // follow. Being declared after the fixture, the guard runs before the fixture is
        // destroyed.
        const auto goBack = qScopeGuard([&] { QDir::setCurrent(folderBefore); });
        // Makes the relative path "new" lead to a folder that exists. Without this the choice
        // would already fail the check before the job.
        QVERIFY(QDir::setCurrent(f.files.text()));

        f.dropNew({"a"});
        f.choices = {"new"};
        f.runToEnd("RenameButton");
        QCOMPARE(f.messages, {"The job could not be started.\n\nDefault Folder: new\nReason: the item is gone."});
        QCOMPARE(f.files.tree(), Tree({{"a", "a"}, {"new/", ""}}));
        // The list waits for another try.
        QCOMPARE(f.column("FileListeBox", 1), {"a"});
        QVERIFY(f.find("RenameButton")->isEnabled() && f.find("PrefButton")->isEnabled());
    }

    void folderThatCanNotBeSearchedIsReportedAndNothingOfItIsRenamed()
    {
        AppFixture f;
        f.start(Changes{{"SubFolder", "True"}, {"QuitAfterJob", "True"}});
        f.files.add(filesNamed({"top/a", "top/sub/b"}));
        const Tree before = f.files.tree();
        Faults faults;
        faults.beforeAny = [](std::string_view call, std::string_view path) {
            // Only the opening of "sub" fails, so the search has "top" open and "a" within reach
            // when it breaks off. Even so, "a" must not be listed: a part of a folder is not taken
            // for the whole.
            return call == "openat" && fileName(path) == "sub" ? EMFILE : 0;
        };

        f.app().openDocuments({f.files.path("top")});
        f.fireLaunchTimer();
        f.waitUntilIdle();
        QCOMPARE(f.messages, {"Nothing was listed, because a folder could not be read.\n\nFolder: "
                              + f.files.text("top/sub") + "\nReason: too many open files."});
        QCOMPARE(f.column("FileListeBox", 1), QStringList());
        QCOMPARE(f.text("JobMonitorFeld"), "R e a d y");
        QVERIFY(!f.find("RenameButton")->isEnabled());
        QCOMPARE(f.files.tree(), before);
        // Nothing was done, so "QuitAfterJob" does not apply and the message's reader finds the
        // window still there.
        QVERIFY(!f.hasQuit);
    }

    void linkPutInPlaceOfASearchedFolderIsNotFollowedAndTheProgramStays()
    {
        AppFixture f;
        f.start(Changes{{"SubFolder", "True"}, {"QuitAfterJob", "True"}});
        // Two files are named "b" but differ in content, so the tree at the end shows which of
        // them was touched.
        f.files.add({{"top/a", "a"}, {"top/sub/b", "mine"}, {"other/b", "theirs"}});
        f.app().openDocuments({f.files.path("top")});
        QCOMPARE(f.column("FileListeBox", 1), QStringList({"a", "b"}));

        // While the launch timer runs, someone who may write to "top" puts a link to a folder of theirs in the place
        // of "sub".
        QCOMPARE(std::rename(f.files.path("top/sub").c_str(), f.files.path("aside").c_str()), 0);
        // The link's target is read from "top", where the link lies, so it leads to the folder
        // "other". Followed blindly, "top/sub/b" would now reach the other file "b".
        QCOMPARE(::symlink("../other", f.files.path("top/sub").c_str()), 0);
        f.fireLaunchTimer();
        f.waitUntilIdle();
        // The check is made per row: "a" is still renamed, and only the item behind the replaced
        // folder fails. That failed row is what keeps the program open, without a message.
        QCOMPARE(f.column("FileListeBox", 2),
                 QStringList({"01", "Not renamed: a folder in its path is now a link or a file"}));
        QCOMPARE(f.files.tree(), Tree({{"aside/", ""},
                                       {"aside/b", "mine"},
                                       {"other/", ""},
                                       {"other/b", "theirs"},
                                       {"top/", ""},
                                       {"top/01", "a"},
                                       {"top/sub", "-> ../other"}}));
        QCOMPARE(f.messages, QStringList());
        QVERIFY(!f.hasQuit);
    }

    void everyLaunchedItemIsListedOrTold_data()
    {
        QTest::addColumn<QByteArray>("item"); ///< launched after "short.txt"
        QTest::addColumn<int>("injected");    ///< the failure of the look at it, if one is made up
        QTest::addColumn<QString>("reason");  ///< why it is not listed; none if it is
        // No item is named here; the test then makes the deep file itself and uses the path it
        // gets back.
        QTest::newRow("deeper than any path") << QByteArray() << 0 << QString();
        QTest::newRow("read error") << QByteArray("in/b") << EIO << "input/output error";
        QTest::newRow("stale share") << QByteArray("in/b") << ESTALE << "stale file handle";
        QTest::newRow("no permission") << QByteArray("in/b") << EACCES << "no permission";
        // Nothing is injected: the refusal comes from the file system itself, through the folder's
        // real permissions.
        QTest::newRow("in a folder that may not be searched") << QByteArray("locked/b") << 0 << "no permission";
    }

    void everyLaunchedItemIsListedOrTold()
    {
        QFETCH(QByteArray, item);
        QFETCH(int, injected);
        QFETCH(QString, reason);
        AppFixture f;
        f.savePreset(DefaultSet, {{"QuitAfterJob", "True"}});
        f.files.add(filesNamed({"short.txt"}));
        if (item.isEmpty())
            item = f.files.addDeepFile("top", "file");
        else
            f.files.add(filesNamed({item}));
        // Taken before the folder is locked, since its content could not be read afterwards.
        const Tree before = f.files.tree();
        const Path locked = f.files.path("locked");
        if (item.startsWith("locked/")) {
            SKIP_UNLESS_PERMISSIONS_APPLY();
            // Read and write without execute: the folder may be listed, but nothing in it can be
            // reached by its path, so the look at "locked/b" fails.
            QCOMPARE(::chmod(locked.c_str(), S_IRUSR | S_IWUSR), 0);
        }

        Faults faults;
        // The path is compared whole, so the look at "short.txt" goes through. In rows with
        // nothing injected the hook returns 0 either way.
        faults.beforeAny = [&, path = f.files.path(item)](std::string_view call, std::string_view made) {
            return call == "fstatat" && made == path ? injected : 0;
        };
        f.start({}, {f.files.path("short.txt"), f.files.path(item)});
        f.fireLaunchTimer();
        f.waitUntilIdle();
        // Unlocked before the first check that could return early, and before the tree is read
        // again.
        if (item.startsWith("locked/"))
            QCOMPARE(::chmod(locked.c_str(), S_IRWXU), 0);
        if (reason.isEmpty()) {
            QCOMPARE(f.messages, QStringList());
            Tree renamed = before;
            renamed.remove(item);
            renamed.remove("short.txt");
            // The last part, "file", is cut off the path and "01" put in its place; the folders
            // above keep their names. The deep file gets the first number although it was launched
            // second.
            renamed[item.chopped(qstrlen("file")) + "01"] = "file";
            renamed["02.txt"] = "short.txt";
            QCOMPARE(f.files.tree(), renamed);
            QTRY_VERIFY(f.hasQuit);
        } else {
            QCOMPARE(f.messages, {"Nothing was listed, because an item could not be read.\n\nItem: "
                                  + f.files.text(item) + "\nReason: " + reason + '.'});
            QCOMPARE(f.column("FileListeBox", 1), QStringList());
            QVERIFY(!f.find("RenameButton")->isEnabled());
            QCOMPARE(f.files.tree(), before);
            QVERIFY(!f.hasQuit);
        }
    }

    void launchHandedOverWhileAFailureIsToldComesAfterIt()
    {
        /// Hands the next launch over while the user reads the first message.
        struct HandingOver : Prompter
        {
            std::function<void()> handOver;
            QStringList messages;

            int ask(QWidget *, const Question &question) override
            {
                messages.append(question.text);
                // The function is taken out before it is called, so a further message, even one
                // that comes up during the call, does not hand the launch over again.
                if (handOver)
                    std::exchange(handOver, {})();
                return question.defaultButton;
            }
        } prompter;
        AppFixture f;
        // Installed after the fixture is built and before the start, because the message already
        // comes up within start(). The prompter is declared ahead of the fixture and so outlives
        // the window that asks through it.
        Prompter::install(&prompter);
        f.savePreset(DefaultSet, {{"SubFolder", "True"}});
        f.files.add(filesNamed({"top/a", "top/sub/b", "c"}));
        Faults faults;
        faults.beforeAny = [](std::string_view call, std::string_view path) {
            return call == "openat" && fileName(path) == "sub" ? EMFILE : 0;
        };

        QStringList listedWhileTold;
        prompter.handOver = [&] {
            f.app().openDocuments({f.files.path("c")});
            // Notes what the list holds at the very moment the message is open. It must still be
            // empty: the new launch waits until the failure has been told, and then "c" is listed.
            listedWhileTold = f.column("FileListeBox", 1);
        };
        f.start({}, {f.files.path("top")});
        QCOMPARE(prompter.messages, {"Nothing was listed, because a folder could not be read.\n\nFolder: "
                                     + f.files.text("top/sub") + "\nReason: too many open files."});
        QCOMPARE(listedWhileTold, QStringList());
        QCOMPARE(f.column("FileListeBox", 1), {"c"});
    }

    // A replaced file that could be neither deleted nor given its name back is kept under a name of its own, and so
    // is what Undo could not delete. That name is what the row is for: at the window's width the list shortens the
    // rest of the text rather than the name, and the whole text is the cell's tool tip.
    void keptNameIsShownWhole()
    {
        AppFixture f;
        f.files.add({{"Beach/sand", "sand"}, {"notes", "notes"}, {"out/Holidays 01", "old"}});
        f.start(Changes{
            {"UseCopyFile", "True"}, {"DefaultTargetFolder", f.files.text("out")}, {"NamePrefix", "Holidays "}});
        f.answers = {"Replace"};
        Faults faults;
        // The flag ties two failures together. The first delete of a "/.tobrindel-" path fails and
        // sets it; the next rename to "Holidays 01" then fails and clears it. An earlier rename to
        // that name finds the flag unset and goes through, so the new copy can still be put in
        // place.
        faults.before = [deleteFailed = false](std::string_view call, std::string_view path) mutable {
            if (call == "unlinkat" && path.find("/.tobrindel-") != path.npos)
                return std::exchange(deleteFailed, true) ? 0 : EIO;
            return call == "renameat2" && path == "Holidays 01" && std::exchange(deleteFailed, false) ? EIO : 0;
        };
        QVERIFY(f.drop({"Beach", "notes"}));
        f.runToEnd("RenameButton");

        auto *list = f.find<ListBox>("FileListeBox");
        const QModelIndex cell = list->model()->index(0, 2);
        const QString text = cell.data().toString();
        static const QRegularExpression form(
            "^Replaced file kept as (Tobrindel-[0-9a-z]{13}-Holidays 01) \\(input/output error\\): Holidays 01$");
        // Without a match the captured text is empty, so the one check below also covers the form
        // of the whole message.
        const QString kept = form.match(text).captured(1);
        QVERIFY2(!kept.isEmpty(), qPrintable(text));
        QCOMPARE(f.files.read("out/" + kept.toUtf8()), "old");
        const QString shown = list->shownText(cell);
        // The text must really have been shortened, or the test would say nothing about which part
        // of it is kept.
        QVERIFY2(shown != text && shown.contains(kept), qPrintable(shown));
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), text);

        // So is the name of what Undo could not delete of the copy.
        faults.before = [](std::string_view call, std::string_view path) {
            return call == "unlinkat" && path == "sand" ? EIO : 0;
        };
        f.runToEnd("UndoButton");
        const QString undone = cell.data().toString();
        static const QRegularExpression left("^Undone, but partly left in the default folder as "
                                             "(Tobrindel-[0-9a-z]{13}-Holidays 01) \\(input/output error\\): Beach$");
        const QString remains = left.match(undone).captured(1);
        QVERIFY2(!remains.isEmpty(), qPrintable(undone));
        QCOMPARE(f.files.read("out/" + remains.toUtf8() + "/sand"), "sand");
        QVERIFY2(list->shownText(cell).contains(remains), qPrintable(list->shownText(cell)));
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), undone);
    }

    void launchTimerRenamesOnlyWhatWasOpened()
    {
        AppFixture f;
        f.start();
        f.dropNew({"a"});
        // The item was dropped and not opened, so the timer has nothing to start.
        f.fireLaunchTimer();
        QVERIFY(!f.window().isBusy());

        f.app().openDocuments({f.files.path()});
        f.click("PrefButton");
        // With the preferences open the timer starts no job, but the opened folder is not
        // forgotten: once they are cancelled, the next firing renames its file.
        f.fireLaunchTimer();
        f.click("CancelButton");
        QCOMPARE(f.files.tree(), filesNamed({"a"}));

        f.fireLaunchTimer();
        f.waitUntilIdle();
        QCOMPARE(f.files.tree(), Tree({{"01", "a"}}));
    }
};

WINDOW_TEST_MAIN(TestRenaming)
#include "tst_renaming.moc"
