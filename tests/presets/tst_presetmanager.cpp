/*
 * Works the preset drawer as a user would and checks what loading, saving, renaming and deleting
 * leave on the sheet, in the main window and on disk. Presets and damaged entries are put into the
 * configuration before the application starts; after that the tests go through widgets found by
 * name. Questions take their answers from f.answers in order, and the texts shown collect in
 * f.messages, so both depend on the order of the steps. Loading a preset changes the sheet without
 * storing anything, while the drawer's own save, rename and delete reach the disk at once.
 */
#include "preferences/PrefWin.h"
#include "presets/DrawerSteps.h"
#include "presets/PresetKeyTable.h"
#include "support/AppFixture.h"
#include "support/Faults.h"

class TestPresetManager : public QObject
{
    Q_OBJECT

private slots:
    void drawerOpensAndCloses()
    {
        AppFixture f;
        f.savePreset("Office", {{"NamePrefix", "office"}});
        f.start();
        openDrawer(f);
        QCOMPARE(f.find("PresetWin")->window()->height(), 500);
        QCOMPARE(f.column("PresetList", 0), {"Office"});
        QVERIFY(!f.find("ButtRename")->isEnabled() && !f.find("ButtDelete")->isEnabled());

        f.clickCell("PresetList", 0, 0);
        // A click in the drawer already shows the preset's example name in the main window,
        // although the preset in effect there is still the Default Set.
        QCOMPARE(f.text("PresetName"), "office01");
        QCOMPARE(f.text("MWCurrentPreset"), "Default Set");
        // A click on the drawer itself closes it. The window shrinks from 500 to 380 and the main
        // window returns to its own example, but the sheet keeps the loaded prefix.
        f.click("PresetWin");
        QVERIFY(!f.isOpen<PresetWin>());
        QCOMPARE(f.find("SaveButton")->window()->height(), 380);
        QCOMPARE(f.text("PresetName"), "01");
        QCOMPARE(f.text("PrefixFeld"), "office");

        f.click("PresetWinButton");
        QVERIFY(f.isOpen<PresetWin>());
        f.click("PresetWinButton");
        QVERIFY(!f.isOpen<PresetWin>());

        // Closing the sheet takes the drawer with it, and the main window's preset back.
        f.click("PresetWinButton");
        f.clickCell("PresetList", 0, 0);
        f.press(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!f.isOpen<PrefWin>() && !f.isOpen<PresetWin>());
        QCOMPARE(f.text("PresetName"), "01");
        f.click("PrefButton");
        QVERIFY(!f.isOpen<PresetWin>());
        QCOMPARE(f.find("SaveButton")->window()->height(), 380);
        // Nothing was saved, so the sheet opens with the empty prefix of the Default Set and not
        // with "office".
        QCOMPARE(f.text("PrefixFeld"), "");
    }

    void loadedPresetSavesAsItWas_data()
    {
        QTest::addColumn<Changes>("changes");
        // The rows hold values that a trip through the widgets could lose: a blank as separator, a
        // format of five digits, leading zeros as in "0099".
        QTest::newRow("numbering") << Changes{{"NameNummer", "42"},        {"NameNummerFormat", "00000"},
                                              {"NameLastIndexValue", "9"}, {"MenuPrefixIDX", "1"},
                                              {"PDSepIDX", "2"},           {"PDSep", "."},
                                              {"PreAddA", "True"},         {"MenuSuffixIDX", "4"},
                                              {"SSSepIDX", "5"},           {"SSSep", " "},
                                              {"SufAddA", "True"}};
        QTest::newRow("random") << Changes{{"RenameMenuIDX", "6"},    {"RandomRangeU_", "10"},
                                           {"RandomRangeO_", "0099"}, {"RandomSuffix_", "]"},
                                           {"OFDate", "True"},        {"NameLastIndexValue", "9"}};
        QTest::newRow("Roman") << Changes{{"RenameMenuIDX", "19"}, {"RomNameNr", "7"}, {"RomNameInc", "4000"}};
    }

    void loadedPresetSavesAsItWas()
    {
        QFETCH(Changes, changes);
        AppFixture f;
        f.savePreset("Mine", changes);
        f.start();
        openDrawer(f);
        // With no row highlighted, Down goes to the first row and loads it.
        f.press(Qt::Key_Down);
        saveAs(f, "Twin");
        // factorySettings() supplies what the row does not name, so a change to any other compared
        // value on the way through the sheet is noticed too.
        QCOMPARE(valuesOf(f.storedPreset("Twin")), valuesOf(factorySettings(changes)));
    }

    void arrowKeysLoadAndAFailedLoadChangesNothing()
    {
        AppFixture f;
        f.savePreset("One", {{"NamePrefix", "1"}});
        f.config.add({{"com.Tobrindel.Presets/Torn.plist", "<plist"}});
        f.start();
        openDrawer(f);
        // With no row highlighted yet, Up loads nothing and Delete stays disabled.
        f.press(Qt::Key_Up);
        QCOMPARE(f.text("PrefixFeld"), "");
        QVERIFY(!f.find("ButtDelete")->isEnabled());
        f.press(Qt::Key_Down);
        QCOMPARE(f.text("PrefixFeld"), "1");

        f.type("PrefixFeld", "edited");
        // Torn is row 1, after One. Its failed load leaves the edited prefix alone, but the
        // highlight does move there, which is why Up then arrives at One and loads it over the
        // edit.
        f.clickCell("PresetList", 1, 0);
        QCOMPARE(f.messages.filter("''Torn''").size(), 1);
        QCOMPARE(f.text("PrefixFeld"), "edited");
        f.press(Qt::Key_Up);
        QCOMPARE(f.text("PrefixFeld"), "1");

        // A click on the highlighted row loads it again.
        f.type("PrefixFeld", "edited");
        f.clickCell("PresetList", 0, 0);
        QCOMPARE(f.text("PrefixFeld"), "1");
    }

    void namesAreChecked()
    {
        AppFixture f;
        f.start();
        openDrawer(f);
        f.click("ButtSave");
        QVERIFY(!f.find("PushButton1")->isEnabled());
        f.type("AddEditFeld", "Trip:");
        QCOMPARE(f.messages, {"Please don't use the character '':'' !"});
        QCOMPARE(f.text("AddEditFeld"), "Trip");
        // A leading dot is refused on confirming, and the dialog stays open for the next name.
        f.type("AddEditFeld", ".hidden");
        f.click("PushButton1");
        QCOMPARE(f.messages.size(), 2);
        // Slashes become a look-alike that does not separate paths, so the name stays a single
        // file in the folder. It is also cut to 24 characters: "a/../../" takes 8, which leaves 16
        // of the 20 digits.
        f.type("AddEditFeld", "a/../../56789012345678901234");
        f.click("PushButton1");
        QCOMPARE(f.column("PresetList", 0), {"a∕..∕..∕5678901234567890"});
        QVERIFY(!f.isOpen<PresetNameDialog>());
    }

    void renameOffersALongerNameWhole()
    {
        AppFixture f;
        const QString name = "Holidays of the whole family"; // 28 characters, named outside the program
        f.savePreset(name);
        f.start();
        openDrawer(f);
        f.clickCell("PresetList", 0, 0);
        f.click("ButtRename");
        // The name is longer than the 24 characters kept of a typed one, yet it is offered uncut,
        // and confirming it unedited must not shorten it.
        QCOMPARE(f.text("RenameEditFeld"), name);
        f.click("PushButton1");
        QCOMPARE(f.column("PresetList", 0), {name});

        // The limit binds typing: the name may lose characters and gain as many again, but no more.
        f.clickCell("PresetList", 0, 0);
        f.click("ButtRename");
        auto *field = f.find<TextField>("RenameEditFeld");
        // Replacing the 8 characters of "Holidays" with the 5 of "Trips" leaves 25. The limit here
        // is the original 28, so of the next five typed three fit: the blank, 2 and 0.
        field->setSelection(0, 8);
        QTest::keyClicks(field, "Trips");
        QCOMPARE(field->text(), "Trips of the whole family");
        QTest::keyClicks(field, " 2024");
        QCOMPARE(field->text(), "Trips 20 of the whole family");
    }

    void nameWithAColonIsOfferedWhole_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("messages"); // after the name has been confirmed unedited
        QTest::newRow("rename") << "ButtRename"
                                << "RenameEditFeld" << QStringList();
        QTest::newRow("save as") << "ButtSave"
                                 << "AddEditFeld"
                                 << QStringList{"There is already a Preset with the name: ''Trip:June''.\n\n\n"
                                                "Do you want to replace this Preset?"};
    }

    void nameWithAColonIsOfferedWhole()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QStringList, messages);
        AppFixture f;
        const QString name = "Trip:June"; // made by hand
        f.savePreset(name);
        f.start();
        openDrawer(f);
        f.clickCell("PresetList", 0, 0);
        f.type("PrefixFeld", "edited");
        f.click(button);
        QCOMPARE(f.text(field), name);
        QCOMPARE(f.messages, {});

        // A colon that the user types is still refused.
        auto *edit = f.find<TextField>(field);
        // end(false) drops any selection, so the colon would be added to the name and not replace
        // it.
        edit->end(false);
        QTest::keyClicks(edit, ":");
        QCOMPARE(f.text(field), name);
        QCOMPARE(f.messages, {"Please don't use the character '':'' !"});

        f.messages.clear();
        f.press(Qt::Key_Return);
        QVERIFY(!f.isOpen<PresetNameDialog>());
        QCOMPARE(f.messages, messages);
        QCOMPARE(f.column("PresetList", 0), {name});
        // No expected message means the rename row: renaming leaves the stored prefix as it was,
        // while saving under the same name stores the edited sheet.
        QCOMPARE(f.storedPreset(name).NamePrefix, messages.isEmpty() ? "" : "edited");
    }

    void replacingAsksAndAFailedSaveKeepsTheDialog()
    {
        AppFixture f;
        f.start();
        openDrawer(f);
        f.type("PrefixFeld", "new");
        // "Cancel" answers the question raised by saveAs(), the first "OK" goes to the attempt on
        // the full disk, the second to the one that succeeds.
        f.answers = {"Cancel", "OK", "OK"};
        saveAs(f, "Default Set");
        QCOMPARE(
            f.messages,
            {"There is already a Preset with the name: ''Default Set''.\n\n\nDo you want to replace this Preset?"});
        {
            // The fault lasts as long as this object, so the block has to end before the click
            // that is meant to write.
            Faults faults;
            faults.fail("write", ENOSPC);
            f.click("PushButton1");
        }
        QVERIFY(f.messages.last().contains("the disk is full"));
        // The failed write must leave the old preset intact. The dialog is still open, so its
        // button can be clicked again.
        QCOMPARE(f.storedPreset(DefaultSet).NamePrefix, "");
        f.click("PushButton1");
        QCOMPARE(f.storedPreset(DefaultSet).NamePrefix, "new");
    }

    void mainWindowFollowsItsPresetByName()
    {
        AppFixture f;
        f.savePreset("Holiday");
        f.savePreset("Office", {{"NamePrefix", "office"}, {"NameNummer", "3"}});
        f.start();
        // Entry 2 is Office, after the Default Set and Holiday.
        f.choose("PresetMenu", 2);
        f.dropNew({"a"});
        f.runToEnd("RenameButton");

        openDrawer(f);
        f.clickCell("PresetList", 1, 0);
        f.click("ButtRename");
        QCOMPARE(f.text("RenameEditFeld"), "Office");
        f.type("RenameEditFeld", "Holiday");
        f.click("PushButton1");
        // value(0) gives an empty string when there is no message, so the check fails instead of
        // reading past the list.
        QVERIFY(f.messages.value(0).contains("the name is taken"));
        f.type("RenameEditFeld", "Bureau");
        f.click("PushButton1");
        // A rename leaves no row highlighted, hence nothing to rename or delete.
        QVERIFY(!f.find("ButtRename")->isEnabled() && !f.find("ButtDelete")->isEnabled());
        saveAs(f, "Added");
        // Cancel discards the sheet, but the rename and the preset "Added" are already on disk and
        // stay.
        f.click("CancelButton");
        QCOMPARE(f.text("PresetMenu"), "Bureau");
        QCOMPARE(f.storedPreset("Holiday").NamePrefix, "");
        // The job ran while the preset was called Office. Its undo must reach the same preset
        // under the new name.
        f.runToEnd("UndoButton");
        QCOMPARE(f.storedPreset("Bureau").NameNrLast, 3);

        openDrawer(f);
        // "Added" sorts first, so row 1 is Bureau, the preset in effect. Once it is deleted and
        // the drawer closed, the main window is back at the Default Set and its example "01".
        f.clickCell("PresetList", 1, 0);
        f.click("ButtDelete");
        QCOMPARE(f.find<ListBox>("PresetList")->listIndex(), -1);
        f.click("PresetWinButton");
        QCOMPARE(f.text("MWCurrentPreset"), "Default Set");
        QCOMPARE(f.text("PresetName"), "01");
    }

    void deletingOneAsksFirstAndSaysWhenItFails()
    {
        AppFixture f;
        f.savePreset("Keep", {{"NamePrefix", "keep"}});
        f.savePreset("Last");
        // Full.plist is a folder with a file in it: it is listed like a preset, but can be neither
        // loaded nor removed while it has content.
        f.config.add(filesNamed({"com.Tobrindel.Presets/Full.plist/precious"}));
        f.start();
        openDrawer(f);
        const auto *list = f.find<ListBox>("PresetList");
        f.clickCell("PresetList", 1, 0);
        f.type("PrefixFeld", "edited");

        // This covers the first question; the next delete finds no answer left and goes through.
        f.answers = {"Cancel"};
        f.click("ButtDelete");
        QCOMPARE(f.column("PresetList", 0), (QStringList{"Full", "Keep", "Last"}));
        QCOMPARE(list->listIndex(), 1);
        QCOMPARE(f.messages.last(), "Do yau want to delete the Preset ''Keep'' ?\n\nClick on button ''Cancel'' to hold "
                                    "this Preset or click on button ''Ok'' to delete the Preset.");

        f.click("ButtDelete");
        QCOMPARE(f.column("PresetList", 0), (QStringList{"Full", "Last"}));
        // The highlight goes with the deleted row, while the edits on the sheet stay.
        QCOMPARE(list->listIndex(), -1);
        QCOMPARE(f.text("PrefixFeld"), "edited");

        // What can not be loaded stays highlighted, and can be deleted.
        f.clickCell("PresetList", 0, 0);
        f.click("ButtDelete");
        QVERIFY(f.messages.last().startsWith("The Preset ''Full'' could not be deleted."));
        QCOMPARE(f.column("PresetList", 0), (QStringList{"Full", "Last"}));

        // Once empty, the folder can be deleted from the drawer like a preset.
        QVERIFY(QFile::remove(f.config.text("com.Tobrindel.Presets/Full.plist/precious")));
        // Row 0 is Full the first time and Last the second. A delete leaves no highlight, so the
        // row has to be clicked again.
        for (int left = 2; left > 0; --left) {
            f.clickCell("PresetList", 0, 0);
            f.click("ButtDelete");
        }
        QCOMPARE(f.column("PresetList", 0), {});
        for (const char *button : {"ButtRename", "ButtDelete", "ButtDeleteAll"})
            QVERIFY2(!f.find(button)->isEnabled(), button);
        QVERIFY(f.find("ButtSave")->isEnabled());
    }

    void nameListModeWithoutNamesOpensNoDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("intention");
        QTest::newRow("save") << "ButtSave"
                              << "save the preset";
        QTest::newRow("rename") << "ButtRename"
                                << "rename the selected preset";
    }

    void nameListModeWithoutNamesOpensNoDialog()
    {
        QFETCH(QString, button);
        QFETCH(QString, intention);
        AppFixture f;
        // Loading this preset puts the sheet into mode 24 without a list of names, so both buttons
        // must stop at the message.
        f.savePreset("Names", {{"RenameMenuIDX", "24"}});
        f.start();
        openDrawer(f);
        f.clickCell("PresetList", 0, 0);
        f.click(button);
        QCOMPARE(f.messages, {"Missing the Name List File.\n\nThe selected name list file can not be found.\n\n"
                              "Please select a new Name List File before you "
                              + intention + '.'});
        QVERIFY(!f.isOpen<PresetNameDialog>());
    }

    void deleteAllTakesListedPresetsOnly()
    {
        AppFixture f;
        f.savePreset("Gone");
        const QByteArray folder = "com.Tobrindel.Presets/";
        // These must outlast the deletion: a file without the .plist ending, a folder that is not
        // empty, and the file that the link points to.
        f.config.add(filesNamed({folder + "notes.txt", folder + "Full.plist/precious", "elsewhere"}));
        f.config.add({{folder + "Link.plist", "-> ../elsewhere"}});
        f.start();
        Tree expected = f.config.tree();

        openDrawer(f);
        f.answers = {"Cancel", "OK"};
        f.click("ButtDeleteAll");
        QCOMPARE(f.messages,
                 {"Do yau want to delete all Presets ?\n\nClick on button ''Cancel'' to hold the Presets or "
                  "click on button ''Ok'' to delete all Presets."});
        QCOMPARE(f.config.tree(), expected);
        f.click("ButtDeleteAll");
        expected.remove(folder + "Gone.plist");
        // The link itself goes and its target stays. Full sorts before Gone and Link, and its
        // failure must not keep those two from being deleted.
        expected.remove(folder + "Link.plist");
        QCOMPARE(f.config.tree(), expected);
        QVERIFY(f.messages.last().startsWith("The Preset ''Full'' could not be deleted."));
    }

    void folderWithoutAnyPresetIsReported()
    {
        AppFixture f;
        f.savePreset("Only");
        // remove() yields a false value on success, so the negation asserts that the Default Set
        // has gone.
        QVERIFY(!f.presets.remove(DefaultSet));
        f.start();
        openDrawer(f);
        f.click("ButtDeleteAll");
        f.click("CancelButton");
        // sliced(1) passes over the question about deleting. With no Default Set to return to, one
        // more message follows and no preset is in effect.
        QCOMPARE(f.messages.sliced(1), {"Message '9991"});
        QCOMPARE(f.window().presetInEffect(), "");
    }
};

WINDOW_TEST_MAIN(TestPresetManager)
#include "tst_presetmanager.moc"
