/*
 * Drives the preferences sheet through a running main window and compares what its controls show
 * with what ends up in the preset files. Each test builds its own AppFixture, starts the app with
 * a few settings changed from the factory ones, opens the sheet, works its controls and closes it
 * by saving, resetting, cancelling or a key. The helpers squeeze several widget states into one
 * string, so that a single comparison covers them and a failure prints them together. Settings
 * must be handed over before the sheet opens, because the fixture takes them when it starts the
 * app.
 */
#include "preferences/PrefWin.h"
#include "presets/PresetKeyTable.h"
#include "support/AppFixture.h"

#include <QTabBar>

namespace {

void openPreferences(AppFixture &f, const Changes &changes = {})
{
    f.start(changes);
    f.click("PrefButton");
}

void showOptions(const AppFixture &f)
{
    // Page 1 holds the folder controls. The page is a setting too: saving from here stores
    // "PrefTabIDX" as "1", which a comparison of whole presets has to expect.
    f.window().findChild<QTabBar *>()->setCurrentIndex(1);
}

bool ticked(const AppFixture &f, const QString &box)
{
    return f.find<QCheckBox>(box)->isChecked();
}

/// The ticks of the copy and move boxes, whether they can be used, and the colour of the folder.
QString handling(const AppFixture &f)
{
    // The label's colour is part of the state: black goes with a usable folder, red with none or
    // one that is gone.
    const QColor colour = f.find<Label>("TargetFolderMonitorFeld")->textColor();
    // Each arg() fills the lowest marker left, so the calls must keep the order of %1 to %4. A
    // bool goes in as a number, hence "copy 1, move 0". "enabled" needs both boxes enabled, and an
    // unexpected colour appears by its name, so that a failure tells which one it was.
    return QString("copy %1, move %2, %3, %4")
        .arg(ticked(f, "UseCopyFileBox"))
        .arg(ticked(f, "UseMoveFileBox"))
        .arg(f.find("UseCopyFileBox")->isEnabled() && f.find("UseMoveFileBox")->isEnabled() ? "enabled" : "disabled")
        .arg(colour == Qt::black           ? "black"
             : colour == QColor(220, 0, 0) ? "red"
                                           : colour.name());
}

/// The name-list file as the panel shows it, whether it can be read again, and the names read from it.
QString nameList(const AppFixture &f)
{
    const QColor colour = f.find<Label>("NameListFilePathFeld")->textColor();
    // One arg() call with all four texts fills the markers in a single pass, so a path that
    // happens to contain "%2" is not filled in again. With no names the text ends in "names " and
    // a blank.
    return QString("%1 in %2, reload %3, names %4")
        .arg(f.text("NameListFilePathFeld"),
             colour == QColor(89, 89, 89)  ? "grey"
             : colour == QColor(217, 0, 0) ? "red"
                                           : colour.name(),
             f.find("ButtNameListFileRL")->isEnabled() ? "enabled" : "disabled", f.column("Listbox1", 1).join(','));
}

/// The text that a preset file holds for \a key.
QByteArray storedText(const AppFixture &f, const QString &preset, const QString &key)
{
    // Reads the raw file instead of loading the preset, because loading could turn a stored form
    // such as "#W-S#" back into what it means.
    const QByteArray file = f.config.read("com.Tobrindel.Presets/" + preset.toUtf8() + ".plist");
    // The string must follow its key without a gap. A value of another type therefore counts as
    // "(missing)", which stays distinct from a string that is stored empty.
    const QByteArray start = "<key>" + key.toUtf8() + "</key><string>";
    const qsizetype from = file.indexOf(start);
    if (from < 0)
        return "(missing)";
    // For "PDSep" the start text is 24 characters long: found at 100, the value begins at 124, and
    // with the closing tag at 125 the result is the one character "-".
    const qsizetype begin = from + start.size();
    return file.mid(begin, file.indexOf("</string>", begin) - begin);
}

} // namespace

class TestPrefWindow : public QObject
{
    Q_OBJECT

private slots:
    void sheetIsOneFixedWindowOverTheMainWindow()
    {
        AppFixture f;
        openPreferences(f);
        auto *sheet = f.window().findChild<PrefWin *>();
        QCOMPARE(sheet->windowTitle(), "Preferences");
        QCOMPARE(sheet->size(), QSize(600, 380));
        // Equal minimum and maximum sizes are what keep the user from resizing the sheet.
        QCOMPARE(sheet->minimumSize(), sheet->maximumSize());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);

        // The shortcut for the preferences must not stack a second sheet on the open one.
        f.press(Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(f.window().findChildren<PrefWin *>().size(), 1);
        // Without a focus policy, a click on one of these buttons leaves the keyboard in the field
        // being edited, and Tab passes them by.
        for (const char *button : {"SaveButton", "ResetButton", "CancelButton", "PresetWinButton"})
            QCOMPARE(f.find(button)->focusPolicy(), Qt::NoFocus);
        QVERIFY(!f.find("PMOpener")->isVisible());
    }

    void copyAndMoveOpenAsTheSettingsAndTheFolderAllow_data()
    {
        QTest::addColumn<QByteArray>("folder"); // in `files`; "" for none
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("shownFolder"); // "=" for the folder's path
        // Both settings can be stored as true, yet the boxes exclude each other, so the sheet has
        // to settle for one.
        QTest::newRow("both: copy wins") << QByteArray("out") << true << true << "copy 1, move 0, enabled, black"
                                         << "=";
        QTest::newRow("move") << QByteArray("out") << false << true << "copy 0, move 1, enabled, black"
                              << "=";
        QTest::newRow("in place") << QByteArray("out") << false << false << "copy 0, move 0, enabled, black"
                                  << "=";
        // With no folder set the label stays empty. The notice is kept for a path that is set but
        // can't be used.
        QTest::newRow("no folder") << QByteArray() << true << false << "copy 0, move 0, disabled, red"
                                   << "";
        const QString notice = "FOLDER does NOT exist more!\nPlease set a NEW Default Folder!";
        QTest::newRow("gone") << QByteArray("gone") << false << true << "copy 0, move 0, disabled, red" << notice;
        // The path exists here, so a check for mere existence would let it through: it has to be a
        // folder.
        QTest::newRow("a file") << QByteArray("file") << true << false << "copy 0, move 0, disabled, red" << notice;
    }

    void copyAndMoveOpenAsTheSettingsAndTheFolderAllow()
    {
        QFETCH(QByteArray, folder);
        QFETCH(bool, copy);
        QFETCH(bool, move);
        QFETCH(QString, shownFolder);
        AppFixture f;
        f.files.add({{"out/", ""}, {"file", ""}});
        const QString path = folder.isEmpty() ? QString() : f.files.text(folder);
        openPreferences(f, {{"DefaultTargetFolder", path},
                            {"UseCopyFile", copy ? "True" : "False"},
                            {"UseMoveFile", move ? "True" : "False"}});
        // QTEST compares with the column of that name in the current row, which is why "expected"
        // is not fetched above.
        QTEST(handling(f), "expected");
        QCOMPARE(f.text("TargetFolderMonitorFeld"), shownFolder == "=" ? path : shownFolder);
    }

    void numbersOpenAsTheirFieldsShowThem_data()
    {
        QTest::addColumn<Changes>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        const auto row = [](const char *title, const Changes &stored, const char *field, const char *shown,
                            bool enabled = true) {
            QTest::newRow(title) << stored << QString(field) << QString(shown) << enabled;
        };
        // No changes here: the factory settings alone give the leading zero.
        row("first number in its width", {}, "NummerFeld", "01");
        // The last index takes over the field of the first number, which is then locked against
        // typing.
        row("last index in its place", {{"NameLastIndex", "True"}, {"NameLastIndexValue", "12"}}, "NummerFeld", "12",
            false);
        // A plain step of 0 is shown as it is, whereas a Roman step of 0 further down shows as 1.
        row("step of 0", {{"NameIncrement", "0"}}, "IncrementFeld", "0");
        // 0 stands for no truncation and shows as a blank field. Saving goes the other way: a
        // blank field is stored as "0", so opening and saving changes nothing.
        row("no truncation", {{"TruncateP", "0"}}, "TruncateField", "");
        row("no Roman prefix", {{"RomAddPre", "0"}}, "PrefixAddRomFeld", "");
        row("no Roman suffix", {{"RomAddSuf", "0"}}, "SuffixAddRomFeld", "");
        row("insert at the start", {{"AddAtPosi", "0"}}, "AddAtPositionField", "0");
        row("Roman first number", {{"RomNameNr", "0"}}, "NummerRomFeld", "1");
        row("Roman step", {{"RomNameInc", "0"}}, "IncrementRomFeld", "1");
    }

    void numbersOpenAsTheirFieldsShowThem()
    {
        QFETCH(Changes, stored);
        QFETCH(QString, field);
        AppFixture f;
        openPreferences(f, stored);
        QTEST(f.text(field), "shown");
        QTEST(f.find(field)->isEnabled(), "enabled");
    }

    // Goes through the sheet twice from the preset "Alpha": a folder chosen and then cancelled
    // must leave no trace, and one chosen and saved must land in the default set, not in "Alpha".
    void chosenFolderLastsOnlyWhenSaved()
    {
        AppFixture f;
        f.files.add({{"kept/", ""}, {"chosen/", ""}});
        f.savePreset("Alpha", {{"DefaultTargetFolder", f.files.text("kept")}});
        f.start();
        f.choose("PresetMenu", 0);
        f.click("PrefButton");
        showOptions(f);

        // `choices` is still empty, so the chooser returns nothing and the shown folder has to
        // stay.
        f.click("SetTargetFolderButton"); // cancelled
        QCOMPARE(f.text("TargetFolderMonitorFeld"), f.files.text("kept"));
        f.choices = {f.files.path("chosen")};
        f.click("SetTargetFolderButton");
        QCOMPARE(f.text("TargetFolderMonitorFeld"), f.files.text("chosen"));
        // A new folder makes the boxes usable but ticks neither of them.
        QCOMPARE(handling(f), "copy 0, move 0, enabled, black");
        f.click("CancelButton");
        QCOMPARE(f.window().settings().DefaultTargetFolder, f.files.text("kept"));

        f.click("PrefButton");
        showOptions(f);
        QCOMPARE(f.text("TargetFolderMonitorFeld"), f.files.text("kept"));
        f.choices = {f.files.path("chosen")};
        f.click("SetTargetFolderButton");
        f.click("SaveButton");
        // Saving moves the selection from "Alpha" to the default set, since that is where the
        // settings went.
        QCOMPARE(f.text("PresetMenu"), DefaultSet);
        QCOMPARE(f.window().settings().DefaultTargetFolder, f.files.text("chosen"));
        QCOMPARE(f.storedPreset("Alpha").DefaultTargetFolder, f.files.text("kept"));
    }

    void cancelledChooserLeavesAnUnusableFolderUnusable()
    {
        AppFixture f;
        // The factory settings have no folder, so the boxes start out disabled. Cancelling must
        // not enable them as a real choice would.
        openPreferences(f);
        showOptions(f);
        f.click("SetTargetFolderButton");
        QCOMPARE(handling(f), "copy 0, move 0, disabled, red");
        QCOMPARE(f.window().settings().DefaultTargetFolder, "");
    }

    void drawerClosesWithTheSheetWhateverClosesIt()
    {
        AppFixture f;
        f.start();
        // An empty button name means that the key closes the sheet, together with Control. The
        // other two rounds leave the key at zero, unused.
        for (const auto &[key, button] : {std::pair{Qt::Key_W, ""}, {{}, "CancelButton"}, {{}, "SaveButton"}}) {
            f.click("PrefButton");
            // The drawer was open when the sheet closed in the round before, and must not come
            // back by itself.
            QVERIFY(!f.isOpen<PresetWin>());
            f.click("PresetWinButton");
            QVERIFY(f.isOpen<PresetWin>());
            if (*button)
                f.click(button);
            else
                f.press(key, Qt::ControlModifier);
            QVERIFY(!f.isOpen<PrefWin>() && !f.isOpen<PresetWin>());
        }

        f.click("PrefButton");
        // After three rounds with the drawer, the reopened sheet still has its plain height.
        QCOMPARE(f.find("SaveButton")->window()->height(), 380);
        f.click("PresetWinButton");
        f.press(Qt::Key_Q, Qt::ControlModifier);
        // Quitting may take some turns of the event loop, so this waits instead of checking once.
        QTRY_VERIFY(f.hasQuit);
        QVERIFY(!f.isOpen<PrefWin>() && !f.isOpen<PresetWin>());
    }

    void keysWithoutControlDoNotCloseTheSheet()
    {
        AppFixture f;
        openPreferences(f);
        // A plain QDialog would close on Escape and could press its default button on Return. Here
        // neither may discard or save the settings by accident.
        for (const Qt::Key key : {Qt::Key_W, Qt::Key_Q, Qt::Key_Escape, Qt::Key_Return})
            f.press(key);
        QVERIFY(f.isOpen<PrefWin>() && !f.hasQuit);
        // Shift held along with Control does not matter: this still closes the sheet, without
        // quitting.
        f.press(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!f.isOpen<PrefWin>() && !f.hasQuit);
    }

    void nameListModeWithoutNamesRefusesToSaveButNotToReset()
    {
        AppFixture f;
        f.savePreset("Alpha", {{"NamePrefix", "alpha"}});
        f.start(Changes{{"NamePrefix", "mine"}});
        f.choose("PresetMenu", 0);
        f.click("PrefButton");
        f.choose("RenameMenu", int(RenameMode::NameList));
        // A snapshot of the whole config folder, so that a refused save is caught if it writes
        // anything anywhere.
        const Tree before = f.config.tree();

        f.click("SaveButton");
        QCOMPARE(f.messages, QStringList({"Missing the Name List File.\n\nThe selected name list file can not be found."
                                          "\n\nPlease select a new Name List File before you save the settings."}));
        QVERIFY(f.isOpen<PrefWin>());
        QCOMPARE(f.config.tree(), before);
        QCOMPARE(f.text("PresetMenu"), "Alpha");
        // The mode chosen in the sheet must not have reached the main window either; it still has
        // mode 0 from "Alpha".
        QCOMPARE(int(f.window().settings().mode().value()), 0);

        // Resetting ignores what the sheet holds, so the lack of names is no obstacle. It writes
        // the factory settings over the default set, and "mine" is gone.
        f.click("ResetButton");
        QVERIFY(!f.isOpen<PrefWin>());
        QCOMPARE(f.text("PresetMenu"), DefaultSet);
        QCOMPARE(valuesOf(f.storedPreset(DefaultSet)), valuesOf(factorySettings()));
    }

    void nameListSettingsStayWhileNoNamesAreLoaded()
    {
        AppFixture f;
        const QString gone = f.files.text("gone.txt");
        openPreferences(f, {{"RenameMenuIDX", "24"}, {"ImportFileListSep_", "2"}, {"ImportFileListPath_", gone}});
        // Without names there is nothing to split, so this choice must not replace the stored
        // separator "2".
        f.choose("NameListSepMenu", 0);
        // Leaves the name-list mode, in which saving would be refused for want of names.
        f.choose("RenameMenu", 0);
        f.click("SaveButton");
        QCOMPARE(storedText(f, DefaultSet, "ImportFileListSep_"), "2");
        QCOMPARE(storedText(f, DefaultSet, "ImportFileListPath_"), gone.toUtf8());
    }

    void savingCreatesAMissingDefaultSet()
    {
        AppFixture f;
        f.savePreset("Alpha");
        f.start();
        f.choose("PresetMenu", 0);
        f.click("PrefButton");
        // Removed while the sheet is open, so saving can't count on the file it saw earlier. The
        // check for 0 proves that the file was there to remove.
        QVERIFY(::unlink(f.presets.fileOf(DefaultSet).c_str()) == 0);
        f.type("PrefixFeld", "new");
        f.click("SaveButton");
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(f.text("PresetMenu"), DefaultSet);
        QCOMPARE(f.storedPreset(DefaultSet).NamePrefix, "new");
    }

    void separatorsAndBlanksAreStoredAsTheyAreMeant_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("input"); // a row to choose, or the keys to type
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("rowKey"); // of a separator popup
        QTest::addColumn<QByteArray>("storedRow");
        const auto row = [](int mode, const char *control, const QVariant &input, const char *key, const char *stored,
                            const char *rowKey = "", const char *storedRow = "") {
            // The input is quoted in the row's name, which keeps the rows for one blank and for
            // two blanks in "FindFeld" apart.
            QTest::addRow("%s '%s'", control, qPrintable(input.toString()))
                << mode << control << input << key << QByteArray(stored) << rowKey << QByteArray(storedRow);
        };
        row(0, "PrefixMDSep", 3, "PDSep", "-", "PDSepIDX", "3");
        row(0, "PrefixMPSep", 5, "PPSep", "#W-S#", "PPSepIDX", "5");
        row(0, "SuffixMSSep", 0, "SSSep", "_", "SSSepIDX", "0");
        row(0, "PrefixFeld", " ", "NamePrefix", " ");
        // An empty step is stored as "1", but an empty Roman step below as "0", which the sheet
        // shows as 1 when it opens.
        row(0, "IncrementFeld", "", "NameIncrement", "1");
        // A single blank is stored as a marker here, while two blanks are kept as typed.
        // "NamePrefix" above keeps even a single blank.
        row(8, "FindFeld", " ", "NameFind", "#W-S#");
        row(8, "FindFeld", "  ", "NameFind", "  ");
        row(8, "ReplaceFeld", " ", "NameReplace", "#W-S#");
        row(16, "TruncateField", "", "TruncateP", "0");
        row(19, "IncrementRomFeld", "", "RomNameInc", "0");
        row(20, "PrefixAddRomSepFeld", " ", "RomAddPreSep", "#W-S#");
    }

    void separatorsAndBlanksAreStoredAsTheyAreMeant()
    {
        QFETCH(int, mode);
        QFETCH(QString, control);
        QFETCH(QVariant, input);
        QFETCH(QString, key);
        QFETCH(QString, rowKey);
        AppFixture f;
        // The suffix separator starts on row 4 with a comma, so choosing row 0 is a real change
        // and "_" can't be a leftover.
        openPreferences(f, {{"MenuPrefixIDX", "1"}, {"MenuSuffixIDX", "13"}, {"SSSepIDX", "4"}, {"SSSep", ","}});
        f.choose("RenameMenu", mode);
        // The type of the input picks the action: a number is a row in a popup, a string is typed
        // into a field.
        if (input.typeId() == QMetaType::Int)
            f.choose(control, input.toInt());
        else
            f.type(control, input.toString());
        f.click("SaveButton");
        QCOMPARE(f.messages, QStringList());
        QTEST(storedText(f, DefaultSet, key), "stored");
        if (!rowKey.isEmpty())
            QTEST(storedText(f, DefaultSet, rowKey), "storedRow");
    }

    void pathThatAPresetCanNotStoreIsRefusedWhenGiven_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("target"); // where it is dropped, or the button of the chooser
        QTest::addColumn<QString>("shown");  // its name in the message
        QTest::addColumn<QString>("refusal");
        const QString folder = "The folder ''%1'' can not be the Default Folder.";
        const QString file = "The file ''%1'' can not be the Name List File.";
        // The byte E9 on its own is not valid UTF-8, so the name has no exact text. The message
        // shows U+FFFD in its place.
        QTest::newRow("folder dropped") << QByteArray("caf\xE9") << "BGpath"
                                        << "caf\uFFFD" << folder;
        QTest::newRow("folder chosen") << QByteArray("caf\xE9") << "SetTargetFolderButton"
                                       << "caf\uFFFD" << folder;
        // This name is valid UTF-8, but XML 1.0 does not allow the character U+0001, so a plist
        // can't hold it.
        QTest::newRow("control character") << QByteArray("a\x01") << "SetTargetFolderButton"
                                           << "a\uFFFD" << folder;
        QTest::newRow("list dropped") << QByteArray("caf\xE9.txt") << "Listbox1"
                                      << "caf\uFFFD.txt" << file;
        QTest::newRow("list chosen") << QByteArray("caf\xE9.txt") << "ButtNameListFile"
                                     << "caf\uFFFD.txt" << file;
    }

    void pathThatAPresetCanNotStoreIsRefusedWhenGiven()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, target);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        AppFixture f;
        const bool isList = item.endsWith(".txt");
        // A slash at the end makes the fixture create a folder, so a name without ".txt" gets one.
        f.files.add({{"kept/", ""}, {"names.txt", "a,b"}, {isList ? item : item + '/', isList ? "x,y" : ""}});
        Changes stored = {{"RenameMenuIDX", "24"},
                          {"ImportFileListPath_", f.files.text("names.txt")},
                          {"DefaultTargetFolder", f.files.text("kept")},
                          {"UseCopyFile", "True"}};
        openPreferences(f, stored);
        if (!isList) {
            showOptions(f);
            stored.insert("PrefTabIDX", "1");
        }
        // Covers the folder and the name list together, since refusing one must leave the other
        // alone as well.
        const QString before = handling(f) + '\n' + nameList(f);

        if (target == "BGpath" || target == "Listbox1") {
            f.drop({item}, target);
        } else {
            f.choices = {f.files.path(item)};
            f.click(target);
        }
        QCOMPARE(f.messages, QStringList(refusal.arg(f.files.text() + '/' + shown)
                                         + "\n\nIts path holds a character that a preset can not store. "
                                           "Please choose another one."));
        QCOMPARE(handling(f) + '\n' + nameList(f), before);
        f.click("SaveButton");
        // Still only the refusal: the old folder and list are in force, so saving has nothing to
        // complain about.
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(valuesOf(f.storedPreset(DefaultSet)), valuesOf(factorySettings(stored)));
    }

    void emptyNameListLooksTheSameHoweverItCameIn_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"opened", "loaded in the drawer", "chosen", "dropped", "reloaded"})
            QTest::newRow(way) << way;
    }

    void emptyNameListLooksTheSameHoweverItCameIn()
    {
        QFETCH(QString, way);
        AppFixture f;
        f.files.add({{"empty.txt", ""}, {"names.txt", "a,b"}});
        // Two of the ways need the empty file from the start. The others begin with the names
        // "a,b", which must vanish from the list when the empty file comes in.
        const QString list = way == "opened" || way == "reloaded" ? "empty.txt" : "names.txt";
        f.savePreset("Empty", {{"RenameMenuIDX", "24"}, {"ImportFileListPath_", f.files.text("empty.txt")}});
        openPreferences(f, {{"RenameMenuIDX", "24"}, {"ImportFileListPath_", f.files.text(list.toUtf8())}});

        if (way == "loaded in the drawer") {
            f.click("PresetWinButton");
            f.clickCell("PresetList", 0, 0);
        } else if (way == "chosen") {
            f.choices = {f.files.path("empty.txt")};
            f.click("ButtNameListFile");
        } else if (way == "dropped") {
            f.drop({"empty.txt"}, "Listbox1");
        } else if (way == "reloaded") {
            f.click("ButtNameListFileRL");
        }
        // The file is there and can be read again once it holds names, but it holds none yet.
        QCOMPARE(nameList(f), f.files.text("empty.txt") + " in grey, reload enabled, names ");
        f.click("SaveButton");
        // Counts only the refusal to save. An empty file is no use in this mode, however normal it
        // looks in the panel.
        QCOMPARE(f.messages.filter("Please select a new Name List File").size(), 1);
    }
};

WINDOW_TEST_MAIN(TestPrefWindow)
#include "tst_prefwindow.moc"
