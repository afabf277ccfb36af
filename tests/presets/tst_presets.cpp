/*
 * Checks how presets and the status file are stored on disk: first start, cleaning up, saving,
 * loading, converting and listing. Each test works in a Sandbox of its own and often compares the
 * whole tree of files before and after, so that a stray file fails it as surely as wrong content.
 * Faults makes chosen system calls fail, or kills a forked child in the middle of a write, and a
 * later prepare then has to put things right. Slots ending in _data supply the rows for the slot
 * of the same name.
 */
#include "platform/Clock.h"
#include "presets/PresetFile.h"
#include "presets/PresetFolder.h"
#include "presets/PresetKeyTable.h"
#include "presets/StatusFile.h"
#include "support/Faults.h"
#include "support/Sandbox.h"

#include <QProcess>
#include <QRegularExpression>

#include <csignal>

#include <sys/wait.h>

namespace {

// The children go in as they are, without escaping, so that a test can also build broken or
// hostile XML with it.
QByteArray plist(const QByteArray &children)
{
    return "<plist version=\"1.0\"><dict>" + children + "</dict></plist>";
}

// Searches the raw text instead of using the reader under test, so it keeps the order and any
// repeated keys. An empty element such as <key/> is not matched.
QStringList keysIn(const QByteArray &file)
{
    QStringList keys;
    for (const auto &match : QRegularExpression("<key>(.*?)</key>").globalMatch(file))
        keys.append(match.captured(1));
    return keys;
}

// The result of the read is not checked, so the file has to be readable; use this only where the
// test expects it to be.
PresetValues valuesIn(const Path &file)
{
    return *PlistPairReader::read(file)->values(presetKeys(), 100);
}

} // namespace

class TestPresets : public QObject
{
    Q_OBJECT

private slots:
    // The folder "new" does not exist yet, so prepare has to create it as well as the preset
    // inside it.
    void firstStartWritesTheFactoryPresetOnce()
    {
        const Sandbox config;
        const PresetFolder folder(config.path("new"));
        QVERIFY(!folder.prepare());
        QVERIFY(isFolder(folder.workFolder()));
        const auto loaded = GetPrefFile(folder.fileOf(DefaultSet));
        QVERIFY(!loaded->wasConverted);
        QCOMPARE(valuesOf(loaded->settings), valuesOf(factorySettings()));

        const QStringList keys = keysIn(config.read("new/com.Tobrindel.Presets/Default Set.plist"));
        // Counting through a set means that a repeated key cannot make up for a missing one.
        QCOMPARE(QSet(keys.begin(), keys.end()).size(), 48);
        QCOMPARE(keys.first(3), QStringList({"PrefTabIDX", "RenameMenuIDX", "NameNummer"}));

        // The presets folder still exists after its only preset is removed, so the second prepare
        // must not bring the preset back. A preset the user deleted stays deleted.
        QVERIFY(!folder.remove(DefaultSet));
        QVERIFY(!folder.prepare());
        QCOMPARE(folder.GetPresetList(), QStringList());
    }

    // Kills one preset write and one status write, checks that both left something behind, and
    // then expects the two prepare calls to restore the earlier tree exactly.
    void writeThatWasKilledLeavesNothingAfterTheNextStart()
    {
        const Sandbox config;
        const PresetFolder folder(config.path());
        const StatusFile status(config.path());
        QVERIFY(!status.prepare());
        QVERIFY(!folder.prepare());
        // These names share the beginning of the left-over names but are the user's own, so the
        // sweep has to match more than the ".tobrindel-" prefix.
        config.add({{".tobrindel-notes", "mine"}, {"com.Tobrindel.Presets/.tobrindel-notes", "mine"}});
        const Tree before = config.tree();

        const std::function<std::error_code()> writes[] = {[&] { return folder.FirstSet(); },
                                                           [&] { return status.FirstStatus({}); }};
        for (const auto &write : writes) {
            // The write runs in a child because the signal ends the whole process. The fault is
            // set up after the fork, so the parent's own calls are not touched.
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                Faults faults;
                // SIGKILL cannot be caught, so no destructor or error path gets to clean up. At
                // fsync the new file exists but has not yet taken its final name.
                faults.before = [](auto call, auto) { return call == "fsync" ? ::raise(SIGKILL) : 0; };
                std::ignore = write();
                ::_exit(0);
            }
            int result = 0;
            QCOMPARE(::waitpid(child, &result, 0), child);
            // A child that reached _exit(0) has status 0, which gives signal 0 here. The
            // comparison therefore also fails if a write never called fsync.
            QCOMPARE(WTERMSIG(result), SIGKILL);
        }
        // One left-over for each killed write. Without this check the last comparison would also
        // pass if there had been nothing to sweep.
        QCOMPARE(config.tree().size(), before.size() + 2);

        QVERIFY(!status.prepare());
        QVERIFY(!folder.prepare());
        QCOMPARE(config.tree(), before);
    }

    // Each row gives the folders to create and where the two real folders then are, since a link
    // may stand in for either. In a Tree, a name ending in a slash is a folder and a content
    // starting with "-> " is a link.
    void leftOversGoWhereverThePreferencesAre_data()
    {
        QTest::addColumn<Tree>("folders");
        QTest::addColumn<QByteArray>("preferences"); // where the preferences folder really is
        QTest::addColumn<QByteArray>("presets");     // and the presets folder
        QTest::addColumn<bool>("firstStart");
        QTest::newRow("preferences folder is a link")
            << Tree({{"dotfiles/config/", ""}, {"config", "-> dotfiles/config"}}) << QByteArray("dotfiles/config/")
            << QByteArray("dotfiles/config/com.Tobrindel.Presets/") << false;
        // The link is relative to the folder it lies in, so "../presets" seen from config/ is the
        // presets/ folder beside it.
        QTest::newRow("presets folder is a link")
            << Tree({{"config/", ""}, {"presets/", ""}, {"config/com.Tobrindel.Presets", "-> ../presets"}})
            << QByteArray("config/") << QByteArray("presets/") << false;
        QTest::newRow("before the first status file")
            << Tree({{"config/", ""}}) << QByteArray("config/") << QByteArray("config/com.Tobrindel.Presets/") << true;
    }

    void leftOversGoWhereverThePreferencesAre()
    {
        QFETCH(Tree, folders);
        QFETCH(QByteArray, preferences);
        QFETCH(QByteArray, presets);
        QFETCH(bool, firstStart);
        const Sandbox config;
        config.add(folders);
        // What a link of that name leads to lies outside the folder, and stays.
        config.add({{"elsewhere/", ""},
                    {"elsewhere/.tobrindel-0123456789abf", "mine"},
                    {preferences + ".tobrindel-0123456789abc", "left over"},
                    {preferences + ".tobrindel-0123456789abd", "-> " + QByteArray(config.path("elsewhere").c_str())},
                    {presets + ".tobrindel-0123456789abe", "left over"}});
        // With both files in place neither prepare has anything to create, so the only change left
        // to see is the sweep.
        if (!firstStart)
            config.add({{presets + "Default Set.plist", "preset"}, {preferences + "com.Tobrindel.plist", "status"}});
        const Tree before = config.tree();

        QVERIFY(!StatusFile(config.path("config")).prepare());
        QVERIFY(!PresetFolder(config.path("config")).prepare());
        Tree expected = before;
        // Matching the folder together with the prefix keeps the file under elsewhere/ in the
        // expected tree, although its name looks like a left-over too.
        for (const QByteArray &folder : {preferences, presets})
            expected.removeIf([&](auto entry) { return entry.key().startsWith(folder + ".tobrindel-"); });
        // The left-over put into the presets folder has already made that folder, so no default
        // preset is expected, only the status file. Its content is copied from the result, which
        // means that only its presence is checked.
        if (firstStart)
            expected.insert(preferences + "com.Tobrindel.plist", config.read(preferences + "com.Tobrindel.plist"));
        QCOMPARE(config.tree(), expected);
    }

    // Fails the first intercepted call in the first round, the second in the next, and so on,
    // until a round has fewer calls than the number that was to fail. A step added to prepare is
    // thus covered without changing the test.
    void firstStartThatFailsAtAnyStepIsMadeWholeNextTime()
    {
        const QByteArray preset = "com.Tobrindel.Presets/Default Set.plist";
        Tree whole;
        for (int failing = 1;; ++failing) {
            const Sandbox config;
            const PresetFolder folder(config.path());
            int calls = 0;
            std::error_code error;
            {
                Faults faults;
                // With failing at 3, calls 1 and 2 go through, call 3 gets EIO, and from call 4 on
                // the counter is past the mark. Only one call fails in a round, so the code that
                // cleans up afterwards can work.
                faults.before = [&](std::string_view, std::string_view) { return ++calls == failing ? EIO : 0; };
                error = folder.prepare();
            }
            // The chosen call was never reached, so this start ran without a fault. It must give
            // the same tree as the repaired ones, and the loop ends here.
            if (calls < failing) {
                QVERIFY(!error);
                QCOMPARE(config.tree(), whole);
                break;
            }
            // A start that fails says so, and what it leaves is hidden and goes with the next start's sweep.
            QVERIFY2(bool(error) != config.tree().contains(preset), qPrintable(QString::number(failing)));
            QVERIFY(!StatusFile(config.path()).prepare());
            QVERIFY(!folder.prepare());
            Tree made = config.tree();
            // The undisturbed last round prepares only the presets folder, so the status file has
            // to go before the trees can be compared.
            made.remove("com.Tobrindel.plist");
            if (whole.isEmpty())
                whole = made;
            QCOMPARE(made, whole);
        }
        // The rounds are compared only with each other, so the reference itself is checked here;
        // otherwise they could all agree on a wrong tree.
        QVERIFY(whole.contains(preset) && whole.contains("com.Tobrindel.Presets/.TempFolder/"));
        QCOMPARE(whole.size(), 3);
    }

    void whatHasThePresetsFolderNameStays_data()
    {
        QTest::addColumn<Tree>("item");
        QTest::addColumn<std::error_code>("error");
        const QByteArray folder = "com.Tobrindel.Presets";
        QTest::newRow("file") << Tree({{folder, "mine"}}) << make_error_code(SettingsError::NotAFolder);
        QTest::newRow("link to a file") << Tree({{folder, "-> f"}, {"f", "mine"}})
                                        << make_error_code(SettingsError::NotAFolder);
        QTest::newRow("link to nothing") << Tree({{folder, "-> gone"}})
                                         << make_error_code(SettingsError::LinkToNothing);
        // A link to an existing folder is accepted. As the folder is already there, this is no
        // first start and nothing is written into it, which the comparison of the trees confirms.
        QTest::newRow("link to a folder") << Tree({{folder, "-> d"}, {"d/", ""}}) << std::error_code();
    }

    void whatHasThePresetsFolderNameStays()
    {
        QFETCH(Tree, item);
        QFETCH(std::error_code, error);
        const Sandbox config;
        config.add(item);
        QCOMPARE(PresetFolder(config.path()).prepare(), error);
        QCOMPARE(config.tree(), item);
    }

    // Covers the values of a first start, a round trip with a negative coordinate, and a file with
    // its keys in another order and untidy numbers.
    void statusComesBackInAnyKeyOrder()
    {
        const Sandbox config;
        const StatusFile file(config.path("new"));
        QVERIFY(!file.prepare());
        const auto firstStart = file.read();
        QVERIFY(firstStart && firstStart->presetRow == 0 && !firstStart->windowPosition);

        QVERIFY(!file.FirstStatus({3, QPoint(-20, 60)}));
        QCOMPARE(file.read()->presetRow, 3);
        QCOMPARE(file.read()->windowPosition, QPoint(-20, 60));

        // Only the first three pairs count.
        config.add({{"new/com.Tobrindel.plist",
                     plist("<key>WinPosTop</key><string>80</string> <key>PresetStatus</key><string>2.7</string>"
                           "<key>WinPosLeft</key><string>300px</string> <key>PresetStatus</key><string>9</string>")}});
        // "2.7" is cut to 2 and "300px" is read up to its first letter, giving 300. The second
        // PresetStatus is the fourth pair, so its 9 is ignored.
        QCOMPARE(file.read()->presetRow, 2);
        QCOMPARE(file.read()->windowPosition, QPoint(300, 80));
    }

    void everyValueReadsBackAsWritten()
    {
        const Sandbox config;
        // These texts are easily lost in XML: blanks alone, a carriage return that parsers turn
        // into a line feed unless it is escaped, markup characters, and a character outside the
        // 16-bit range.
        for (const QString text :
             {" ", "  ", "\r", "a\r\n\tb ", "PHstring PLACEHOLDER__End_PList", "<&>]]>\"'<!ENTITY", "é😀"}) {
            const RenameSettings settings = factorySettings({{"NamePrefix", text}, {"NameFind", text}});
            QVERIFY(!SavePref(config.path("p"), settings));
            QCOMPARE(GetPrefFile(config.path("p"))->settings.NamePrefix, text);
            QCOMPARE(GetPrefFile(config.path("p"))->settings.NameFind, text);
            // Both fields hold the blank, yet the marker appears once. It belongs to NameFind,
            // because a marker stored for NamePrefix reads back as plain text, as the case below
            // shows.
            QCOMPARE(config.read("p").count("#W-S#"), text == " " ? 1 : 0);
        }

        // The stored marker is a blank only where a blank is stored as the marker.
        config.add({{"p", plist("<key>PDSep</key><string>#W-S#</string><key>NamePrefix</key><string>#W-S#</string>"
                                "<key>NameFind</key><string>#W-S# </string>")}});
        const RenameSettings marked = GetPrefFile(config.path("p"))->settings;
        // PDSep turns the marker into a blank, NamePrefix keeps it as text, and NameFind keeps it
        // because the extra blank makes it differ from the marker.
        QCOMPARE(QStringList({marked.PrefixDSep, marked.NamePrefix, marked.NameFind}),
                 QStringList({" ", "#W-S#", "#W-S# "}));
    }

    // Sends a preset through plistutil to the binary format and back, so that the file is judged
    // by a parser other than the project's own. The plistutil command has to be installed, or
    // execute returns a negative code and the test fails.
    void anIndependentReaderAgrees()
    {
        const Sandbox config;
        const RenameSettings settings =
            factorySettings({{"NamePrefix", " <é&😀> "}, {"NameFind", " "}, {"NameNummer", "20261226001"}});
        QVERIFY(!SavePref(config.path("ours"), settings));
        QCOMPARE(QProcess::execute("plistutil", {"-i", config.text("ours"), "-o", config.text("binary")}), 0);
        // Proves that the file really was converted, so the way back starts from parsed data and
        // not from a copy of our text.
        QVERIFY(config.read("binary").startsWith("bplist"));
        QCOMPARE(QProcess::execute("plistutil", {"-i", config.text("binary"), "-o", config.text("theirs")}), 0);
        QCOMPARE(valuesOf(GetPrefFile(config.path("theirs"))->settings), valuesOf(settings));
    }

    void failedWriteLeavesTheOldFile()
    {
        const Sandbox config;
        config.add({{"p", "old"}});
        // A control character, half of a surrogate pair and U+FFFF are all forbidden in XML 1.0,
        // even in escaped form, so saving has to refuse them.
        for (const QString &text : {QString("\x01"), QString(QChar(0xDCFF)), QString(QChar(0xFFFF))})
            QCOMPARE(SavePref(config.path("p"), factorySettings({{"NamePrefix", text}})),
                     SettingsError::UnstorableText);
        Faults faults;
        // One failure for each stage of a save, from setting the permissions to the final rename.
        // The caller must get the same error code that the system call gave.
        for (const auto &[call, error] :
             {std::pair("fchmod", EIO), {"write", ENOSPC}, {"fsync", EIO}, {"renameat2", ENOSPC}}) {
            faults.fail(call, error);
            QCOMPARE(SavePref(config.path("p"), factorySettings()), std::error_code(error, std::generic_category()));
        }
        // Shows two things at once: the old content is intact, and no half-written file lies
        // beside it.
        QCOMPARE(config.tree(), Tree({{"p", "old"}}));
    }

    // A disk that has no permissions to set must not stop the user from saving, so EPERM and
    // EOPNOTSUPP are tolerated. Any other failure, here EIO, still ends the write.
    void diskWithoutPermissionsTakesTheWrite_data()
    {
        QTest::addColumn<int>("error"); ///< what giving the new file the old one's permissions fails with
        QTest::addColumn<bool>("written");
        QTest::newRow("not permitted") << EPERM << true;
        QTest::newRow("not supported") << EOPNOTSUPP << true;
        QTest::newRow("read error") << EIO << false;
    }

    void diskWithoutPermissionsTakesTheWrite()
    {
        QFETCH(int, error);
        QFETCH(bool, written);
        const Sandbox config;
        config.add({{"p", "old"}});
        Faults faults;
        faults.fail("fchmod", error);
        QCOMPARE(SavePref(config.path("p"), factorySettings({{"NamePrefix", "new"}})),
                 written ? std::error_code() : std::error_code(error, std::generic_category()));
        faults.beforeAny = {};
        if (written)
            QCOMPARE(GetPrefFile(config.path("p"))->settings.NamePrefix, "new");
        else
            QCOMPARE(config.tree(), Tree({{"p", "old"}}));
        // Checked in both cases, because a successful write must not leave its temporary file
        // behind either.
        QCOMPARE(config.tree().keys(), QByteArrayList({"p"}));
    }

    void badPresetsFailAndChangeNothing_data()
    {
        QTest::addColumn<Tree>("files");
        const auto row = [](const char *title, const QByteArray &content) {
            QTest::newRow(title) << Tree{{"p", content}};
        };
        row("empty", "");
        // Chopping three bytes leaves "</pli" at the end, so the pair is complete and only the
        // closing tag is broken.
        row("cut off", plist("<key>PDSep</key><string>x</string>").chopped(3));
        // The length is given because the data contains a zero byte, where a plain string would
        // end: 8 characters and 3 bytes make 11.
        row("binary", QByteArray("bplist00\0\xff\x01", 11));
        // Blanks inside an empty dict are valid XML, so nothing but the size can be the reason to
        // refuse this file.
        row("huge", plist(QByteArray(3'000'000, ' ')));
        // The tags are balanced. A reader that called itself for each level could run out of stack
        // here.
        row("nested", plist(QByteArray("<a>").repeated(50'000) + QByteArray("</a>").repeated(50'000)));
        // The entity b stands for a twice, so the value would become "aaaa". The file is valid XML
        // and has to be refused all the same.
        row("entities",
            "<!DOCTYPE plist [<!ENTITY a 'aa'><!ENTITY b '&a;&a;'>]>" + plist("<key>PDSep</key><string>&b;</string>"));
        row("outside entity", "<!DOCTYPE plist SYSTEM 'x'>" + plist("<key>PDSep</key><string>&x;</string>"));
        row("other XML", "<html><body/></html>");
        row("no dict", "<plist><array/></plist>");
        row("key without value", plist("<key>PDSep</key>"));
        // Opening a pipe that nobody writes to normally blocks, so a mistake here shows as a test
        // that hangs.
        row("pipe", "|");
        QTest::newRow("folder") << filesNamed({"p/"});
        QTest::newRow("missing") << Tree();
    }

    // Loading and rewriting the last index must both fail. The rewrite returns an error code,
    // which is true when set, and for the missing file it must not create one.
    void badPresetsFailAndChangeNothing()
    {
        QFETCH(Tree, files);
        const Sandbox config;
        config.add(files);
        QVERIFY(!GetPrefFile(config.path("p")));
        QVERIFY(SavePreSetForLastIDX(config.path("p"), 5));
        QCOMPARE(config.tree(), files);
    }

    void oldPresetsAreConvertedOnce()
    {
        const Sandbox config;
        // The value after the empty key goes to the key before it, so NamePrefix ends as "second".
        // The unknown key is dropped in the conversion.
        config.add({{"p", plist("<key>NameNummer</key><integer>7</integer> <key>Unknown</key><string>x</string>"
                                "<key>NamePrefix</key><string>first</string> <key/><string>second</string>")}});
        const auto loaded = GetPrefFile(config.path("p"));
        QVERIFY(loaded->wasConverted);
        // A key missing from an old file does not always get its factory value: the separators and
        // the AddAtPosi pair are expected to differ from it. The last index is taken from
        // NameNummer.
        QCOMPARE(valuesOf(loaded->settings), valuesOf(factorySettings({{"NameNummer", "7"},
                                                                       {"NameLastIndexValue", "7"},
                                                                       {"NamePrefix", "second"},
                                                                       {"PPSepIDX", "3"},
                                                                       {"PPSep", "-"},
                                                                       {"SSSepIDX", "3"},
                                                                       {"SSSep", "-"},
                                                                       {"AddAtPosi", "3"},
                                                                       {"AddAtPosiText", "####  "}})));
        // The converted file is written back with the full set of keys in order, which is why the
        // second load finds nothing to convert.
        QCOMPARE(keysIn(config.read("p")), presetKeys());
        QVERIFY(!GetPrefFile(config.path("p"))->wasConverted);
    }

    // What counts is the number of entries, not which keys they have. One entry short means old;
    // an unknown key in the last place, even without a value, makes the preset current.
    void aPresetIsOldWhenItsDictIsShortOfAPair()
    {
        const Sandbox config;
        QByteArray pairs;
        for (const QString &key : presetKeys())
            pairs += "<key>" + key.toUtf8() + "</key><string>7</string>";
        // The cuts below go by length alone, so this has to be the last of presetKeys() and its
        // value has to match the loop above.
        const QByteArray lastPair = "<key>ImportFileListPath_</key><string>7</string>";
        const QByteArray lastValue = "<string>7</string>";

        config.add({{"short", plist(pairs.chopped(lastPair.size()))}});
        QVERIFY(GetPrefFile(config.path("short"))->wasConverted);
        QCOMPARE(valuesIn(config.path("short")).last(), "No Name List File");

        config.add({{"other key last", plist(pairs.chopped(lastPair.size()) + "<key>Unknown</key>")}});
        const auto current = GetPrefFile(config.path("other key last"));
        QVERIFY(!current->wasConverted);
        QCOMPARE(current->settings.ImportFileListPath, "");

        const Tree knownKeyLast = {{"known key last", plist(pairs.chopped(lastValue.size()))}};
        config.add(knownKeyLast);
        // A known key without its value is an error, unlike the unknown one above, and the file
        // must stay as it was instead of being converted.
        QCOMPARE(GetPrefFile(config.path("known key last")).error(), SettingsError::KeyWithoutValue);
        QCOMPARE(config.read("known key last"), knownKeyLast.first());
    }

    void loadingChecksTheFolderAndDerivesTheRest()
    {
        const Sandbox config;
        config.add({{"names", "a;b"}});
        // A fixed time makes the date and time texts predictable. Day, month, hour and minute are
        // all below ten, so missing leading zeros would show.
        setClock([] { return QDateTime({2009, 3, 5}, {9, 5, 7}); });
        // Saves a preset with the given folder and name list and loads it again, since the checks
        // on both paths happen while loading.
        const auto load = [&](const QString &folder, const QString &nameList) {
            std::ignore = SavePref(config.path("p"), factorySettings({{"UseCopyFile", "True"},
                                                                      {"DefaultTargetFolder", folder},
                                                                      {"ImportFileListPath_", nameList},
                                                                      {"ImportFileListSep_", "1"},
                                                                      {"MenuPrefixIDX", "1"},
                                                                      {"MenuSuffixIDX", "14"},
                                                                      {"SDSep", " "}}));
            return GetPrefFile(config.path("p"))->settings;
        };

        const RenameSettings sound = load(config.text(), config.text("names"));
        QVERIFY(sound.UseCopyFile);
        QCOMPARE(sound.ImportFileListArray, QStringList({"a", "b"}));
        QCOMPARE(sound.TempPrefixZu + sound.TempSuffixZu, "05-03-2009__09 05");

        // The two paths are swapped: both exist, but each is of the wrong kind. Copying is
        // switched off, the folder text becomes a message, and the name list stays empty.
        const RenameSettings mixedUp = load(config.text("names"), config.text());
        QVERIFY(!mixedUp.UseCopyFile);
        QCOMPARE(mixedUp.DefaultTargetFolder, "FOLDER does NOT exist more!\nPlease set a NEW Default Folder!");
        QCOMPARE(mixedUp.ImportFileListArray, QStringList());

        // With no folder set, copying is switched off too, but there is no message, because
        // nothing has gone missing.
        const RenameSettings empty = load("", "");
        QVERIFY(!empty.UseCopyFile);
        QCOMPARE(empty.DefaultTargetFolder, "");
    }

    void lastIndexRewriteKeepsAllElseAndGoesThroughLinks()
    {
        const Sandbox config;
        PresetValues values = factoryValues();
        // Not a proper number, so it shows that the rewrite carries the other values over as text
        // and does not tidy them.
        values[presetKeys().indexOf("NameIncrement")] = " 3 apples";
        QVERIFY(!PlistTextWriter::write(config.path("real"), pairsOf(values, KeyOrder::Saved)));
        config.add({{"link", "-> real"}});

        // The index is too large for 32 bits. The write goes through the link, so the file it
        // leads to changes and the link stays a link.
        QVERIFY(!SavePreSetForLastIDX(config.path("link"), 20261226004));
        values[presetKeys().indexOf("NameLastIndexValue")] = "20261226004";
        QCOMPARE(valuesIn(config.path("real")), values);
        QCOMPARE(config.tree()["link"], "-> real");

        config.add({{"empty", plist("")}});
        QVERIFY(!SavePreSetForLastIDX(config.path("empty"), -3));
        // Keys that were absent are written with empty values, not factory ones, apart from
        // OFDate, which becomes "False".
        PresetValues rewritten(presetKeys().size());
        rewritten[presetKeys().indexOf("OFDate")] = "False";
        rewritten[presetKeys().indexOf("NameLastIndexValue")] = "-3";
        QCOMPARE(valuesIn(config.path("empty")), rewritten);
        QCOMPARE(keysIn(config.read("empty")), presetKeys());
    }

    // Names are sorted without regard to case and with numbers by value, so B2 comes before b10.
    // Only the last ".plist" is cut off, hidden names and other endings are left out, and a folder
    // or a link counts by its own name.
    void listsVisiblePresetsInNaturalOrder()
    {
        const Sandbox config;
        for (const QByteArray name :
             {"b10.plist", "B2.plist", "a.b.plist", ".hidden.plist", ".plist", "x.plist.old", "dir.plist/"})
            config.add({{"com.Tobrindel.Presets/" + name, ""}});
        config.add({{"com.Tobrindel.Presets/link.plist", "-> x.plist.old"}});
        QCOMPARE(PresetFolder(config.path()).GetPresetList(), QStringList({"a.b", "B2", "b10", "dir", "link"}));
    }
};

// The class is defined in this source file and not in a header, so the code that moc makes for it
// has to be included below.
QTEST_GUILESS_MAIN(TestPresets)
#include "tst_presets.moc"
