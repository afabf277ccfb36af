/*
 * Takes write permission away from the presets folder, the status file or the preferences folder,
 * then has the application write there. Each test counts the messages, checks how they begin and
 * compares the configuration tree to show that nothing in it has changed. Whether chmod comes
 * before or after start() matters, since the start may write too.
 */
#include "preferences/PrefWin.h"
#include "support/AppFixture.h"

#include <sys/stat.h>

// Settings that an ordinary user may read but not write: each refused write is told, and nothing stored is lost.

class TestPresetAccess : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init() before each test function, and a skip here passes over that function. Mode
    // bits do not bind the superuser, so the expected refusals would not happen.
    void init() { SKIP_UNLESS_PERMISSIONS_APPLY(); }

    void readOnlyPresetsFolderIsReportedAndKeepsItsPresets()
    {
        AppFixture f;
        f.savePreset("Mine");
        f.start(Changes{{"NamePrefix", "old"}}); // Numbering stores the last index in the preset after each job.
        // Mode 0555 lets the folder be read but forbids creating, renaming or removing entries, so
        // it has to come after savePreset() and start().
        QCOMPARE(::chmod(f.presets.path().c_str(), 0555), 0);
        const Tree stored = f.config.tree();

        f.dropNew({"a"});
        f.runToEnd("RenameButton");
        QCOMPARE(f.files.tree(), Tree({{"old01", "a"}}));
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].startsWith("The last index could not be stored in the Preset ''Default Set''."));
        QVERIFY(f.messages[0].endsWith("Reason: no permission."));

        QVERIFY(f.isOpen<PrefWin>()); // It opens so that the user sees the preset that could not be written.
        f.type("PrefixFeld", "new");
        f.click("SaveButton");
        QCOMPARE(f.messages.size(), 2);
        QVERIFY(f.messages[1].startsWith("The Preset ''Default Set'' could not be saved."));
        QVERIFY(f.isOpen<PrefWin>());

        f.click("PresetWinButton");
        f.click("ButtSave");
        f.type("AddEditFeld", "Other");
        f.press(Qt::Key_Return);
        QCOMPARE(f.messages.size(), 3);
        QVERIFY(f.messages[2].startsWith("The Preset ''Other'' could not be saved."));
        QCOMPARE(f.config.tree(), stored);
    }

    void readOnlyStatusFileIsReportedAndStays()
    {
        AppFixture f;
        f.start();
        const Path status = StatusFile(f.config.path()).path();
        // The folder stays writable, so replacing the file by a rename would succeed in spite of
        // 0444. The file's own mode has to be respected.
        QCOMPARE(::chmod(status.c_str(), 0444), 0);
        const Tree stored = f.config.tree();

        f.press(Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(f.hasQuit);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].startsWith("The status file could not be written."));
        QVERIFY(f.messages[0].endsWith("Reason: no permission."));
        QCOMPARE(f.config.tree(), stored);
    }

    void readOnlyPreferencesFolderIsReportedAtFirstStart()
    {
        AppFixture f;
        // This precedes start(), because the folder must already be unwritable when the
        // application first sets it up.
        QCOMPARE(::chmod(f.config.path().c_str(), 0555), 0);
        f.start();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].startsWith("The Preferences folder could not be written."));
        QVERIFY(f.messages[0].endsWith("Reason: no permission."));
        QCOMPARE(f.config.tree(), Tree());
    }
};

WINDOW_TEST_MAIN(TestPresetAccess)
#include "tst_presetaccess.moc"
