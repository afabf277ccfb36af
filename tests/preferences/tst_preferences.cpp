/*
 * Drives the preferences window like a user, through typing, clicking, choosing and dropping, and
 * checks what it shows, stores and passes on to renaming. AppFixture starts the program with given
 * settings and gives access to its controls by object name. Inputs lists describe what to enter,
 * enter carries them out in order, and shown reads a control back in the same form. Results are
 * compared as the example text in the window, as stored preset values and as files on disk. The
 * clock is fixed once for the whole class.
 */
#include "platform/Clock.h"
#include "platform/Random.h"
#include "preferences/ModePanel.h"
#include "preferences/PrefWin.h"
#include "presets/PresetKeyTable.h"
#include "support/AppFixture.h"
#include "support/Faults.h"

#include <QClipboard>
#include <QTabBar>

namespace {

/// Controls in the order in which they are set, each with the keys to type, the row to choose, or true to tick it.
using Inputs = QList<std::pair<QString, QVariant>>;

void enter(const AppFixture &f, const Inputs &inputs)
{
    // The type of the value selects the action. A bool is a click, which toggles, so true ticks
    // the box only if it was not ticked before.
    for (const auto &[control, value] : inputs) {
        if (value.typeId() == QMetaType::Bool)
            f.click(control);
        else if (value.typeId() == QMetaType::Int)
            f.choose(control, value.toInt());
        else
            f.type(control, value.toString());
    }
}

QVariant shown(const AppFixture &f, const QString &control)
{
    const QWidget *widget = f.find(control);
    // The user property of most controls is what the user edits, such as a text or a tick. A popup
    // menu is read by its row number instead, because Inputs holds an int for it, and the two must
    // compare equal.
    return widget->property(qobject_cast<const PopupMenu *>(widget) ? "currentIndex"
                                                                    : widget->metaObject()->userProperty().name());
}

void openPreferences(AppFixture &f, const Changes &changes = {})
{
    f.start(changes);
    f.click("PrefButton");
}

/// The visible option panels, each with its top in the window, in the order of their names.
QString shownPanels(const AppFixture &f)
{
    QStringList panels;
    for (const ModePanel *panel : f.window().findChildren<ModePanel *>()) {
        if (panel->isVisible())
            panels.append(panel->objectName() + '@' + QString::number(panel->mapTo(panel->window(), QPoint()).y()));
    }
    // findChildren returns creation order, which says nothing about the screen. Sorting by name
    // makes the result comparable.
    panels.sort();
    return panels.join(' ');
}

/// The names of those of \a controls that are enabled.
QString enabled(const AppFixture &f, const QStringList &controls)
{
    QStringList names;
    for (const QString &control : controls) {
        if (f.find(control)->isEnabled())
            names.append(control);
    }
    return names.join(' ');
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Day, month, hour, minute and second each have one digit, so the padding zeros show in
        // the examples. The clock stays set for all the tests below.
        setClock([] { return QDateTime({2027, 3, 5}, {9, 4, 7}); });
    }

    void everyModeIsSetUpSavedAndRenamesAsShown_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("panels");
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("newName"); // of "My Source File Name.jpg"
        const auto row = [](int mode, const Inputs &inputs, const char *panels, const char *example,
                            const char *newName) {
            // The row is named after its mode number, so each mode can have just one row here.
            QTest::addRow("%d", mode) << mode << inputs << panels << example << newName;
        };

        // The number keeps the width in which it was typed: 007 plus 5 gives 012 and then 017. The
        // date separators chosen are a dot inside the date and a space behind it.
        row(0,
            {{"NummerFeld", "007"},
             {"IncrementFeld", "5"},
             {"PrefixFeld", "IMG"},
             {"PrefixMenu", 1},
             {"PrefixMDSep", 2},
             {"PrefixMPSep", 5},
             {"SuffixFeld", "x"}},
            "IDXGroupBox@82 PreGroupBox@142 SufGroupBox@198",
            "05.03.2027 IMG007x\n05.03.2027 IMG012x\n05.03.2027 IMG017x", "05.03.2027 IMG007x.jpg");
        // SuffixMenuAdd puts the date part behind the typed suffix, as in "s,09–04"; without it,
        // as for mode 4 below, the date comes first. The example shows the en dash inside the
        // time, while the file name gets a plain hyphen.
        row(2,
            {{"PrefixFeld", " "}, {"SuffixFeld", "s"}, {"SuffixMenu", 14}, {"SuffixMSSep", 4}, {"SuffixMenuAdd", true}},
            "PreGroupBox@102 SufGroupBox@178", "\n (SourceFileName)s,09–04", " My Source File Names,09-04.jpg");
        row(3, {{"PrefixFeld", "Trip"}, {"PrefixMenu", 6}, {"PrefixMenuAdd", true}}, "PreGroupBox@142",
            "\nTrip2027_(SourceFileName)", "Trip2027_My Source File Name.jpg");
        row(4, {{"SuffixFeld", "end"}, {"SuffixMenu", 4}}, "SufGroupBox@142", "\n(SourceFileName)_05end",
            "My Source File Name_05end.jpg");
        // Both bounds are 8, so the random number is known in advance. Its width comes from the
        // upper bound, which gives 0008.
        row(5,
            {{"PrefRandomURangeFeld", "8"},
             {"PrefRandomORangeFeld", "0008"},
             {"PrefPrefRandomFeld", "["},
             {"PrefSufRandomFeld", "]"}},
            "AddRandomPrefGroupBox@120", "\n[0008](SourceFileName)", "[0008]My Source File Name.jpg");
        row(6,
            {{"SufRandomURangeFeld", "3"},
             {"SufRandomORangeFeld", "03"},
             {"SufPrefRandomFeld", "("},
             {"SufSufRandomFeld", ")"}},
            "AddRandomSufGroupBox@120", "\n(SourceFileName)(03)", "My Source File Name(03).jpg");
        row(8, {{"FindFeld", " "}, {"ReplaceFeld", "_"}}, "RepGroupBox@131",
            "Replace:   \nwith:  _\n in (SourceFileName)", "My_Source_File_Name.jpg");
        row(10, {{"ExtensionField", "jpeg"}}, "ExtGroupBox@136", "\n(SourceFileName).jpeg", "My Source File Name.jpeg");
        row(12, {}, "CharGroupBox@135", "sOuRce fiLE nAMme\n\nsource file name", "my source file name.jpg");
        row(13, {}, "CharGroupBox@135", "sOuRce fiLE nAMme\n\nSOURCE FILE NAME", "MY SOURCE FILE NAME.jpg");
        row(14, {}, "CharGroupBox@135", "sOuRce fiLE-nAMme\n\nSource File-Name", "My Source File Name.jpg");
        // The three characters cut are "My" and the space after it. The arrow in the example marks
        // the side of the cut.
        row(16, {{"TruncateField", "3"}}, "TruncateGroupBox@136", "My Source File Name\n\n——>Source File Name",
            "Source File Name.jpg");
        row(17, {{"TruncateField", "5"}}, "TruncateGroupBox@136", "My Source File Name\n\nMy Source File<——",
            "My Source File.jpg");
        // Counts 4, 9 and 14 in Roman numerals. The renamed file gets the first of them.
        row(19, {{"NummerRomFeld", "4"}, {"IncrementRomFeld", "5"}, {"PrefixRomFeld", "Vol "}, {"SuffixRomFeld", "!"}},
            "IDXRomGroupBox@96", "Vol IV!\nVol IX!\nVol XIV!", "Vol IV!.jpg");
        row(20,
            {{"PrefixAddRomFeld", "3"},
             {"PrefixAddRomSepFeld", " "},
             {"SuffixAddRomFeld", "12"},
             {"SuffixAddRomSepFeld", "†"}},
            "PrefSufRomGroupBox@122", "\nIII (SourceFileName)†XII", "III My Source File Name†XII.jpg");
        // Position 2 lies behind "My". Unlike in a prefix, the colon in the inserted text is kept.
        row(22, {{"AddAtPositionField", "2"}, {"AddAtPositionTextField", "A:B"}}, "AddAtPositionGroupBox@122",
            "My Source File Name\n\nMyA:B Source File Name", "MyA:B Source File Name.jpg");
        // Separator row 2 splits by lines, so the list "a,b" is a single name with a comma in it.
        row(24, {{"NameListSepMenu", 2}}, "ImportNamelistGroupBox@83", "\nCheck the file name list.", "a,b.jpg");
    }

    void everyModeIsSetUpSavedAndRenamesAsShown()
    {
        QFETCH(int, mode);
        QFETCH(Inputs, inputs);
        QFETCH(QString, newName);
        AppFixture f;
        openPreferences(f);
        // The mode comes first, because choosing it brings up the panel whose fields the other
        // inputs use. As part of the list it is also checked after reopening.
        inputs.prepend({"RenameMenu", mode});
        enter(f, inputs);
        // Dropped after the separator has been chosen, so the list is split by it as soon as it is
        // read.
        if (mode == int(RenameMode::NameList)) {
            f.files.add({{"list.txt", "a,b\n"}});
            QVERIFY(f.drop({"list.txt"}, "Listbox1"));
        }

        QTEST(shownPanels(f), "panels");
        QTEST(f.text("NameMonitorFeld"), "example");

        f.click("SaveButton");
        // The saved files are kept to prove that opening the window again shows the same inputs,
        // and that saving once more without an edit writes the same files.
        const Tree saved = f.config.tree();
        f.click("PrefButton");
        for (const auto &[control, value] : inputs)
            QCOMPARE(shown(f, control), value);
        f.click("SaveButton");
        QCOMPARE(f.config.tree(), saved);

        f.dropNew({"My Source File Name.jpg"});
        f.runToEnd("RenameButton");
        // The content of the dropped file is its original name, so reading it under the new name
        // shows that this very file was renamed.
        QCOMPARE(f.files.read(newName.toUtf8()), "My Source File Name.jpg");
        QCOMPARE(f.messages, QStringList());
    }

    void panelsAndHintsFollowEachSwitch()
    {
        // The order matters, as all steps run in one window and a panel has to move between them:
        // the suffix panel stands at 142 alone, at 178 below the prefix panel and at 198 below the
        // numbering. A null hint is not checked.
        const std::tuple<int, const char *, const char *> steps[] = {
            {4, "SufGroupBox@142", nullptr},
            {2, "PreGroupBox@102 SufGroupBox@178", nullptr},
            {3, "PreGroupBox@142", nullptr},
            {8, "RepGroupBox@131", nullptr},
            {0, "IDXGroupBox@82 PreGroupBox@142 SufGroupBox@198", nullptr},
            {13, "CharGroupBox@135", "All characters of each word will be converted to uppercase."},
            {12, "CharGroupBox@135", "All characters of each word will be converted to lowercase."},
            {14, "CharGroupBox@135", "Sets the first letter of each word to uppercase."},
            {17, "TruncateGroupBox@136", "Characters from right."},
            {16, "TruncateGroupBox@136", "Characters from left."},
        };
        AppFixture f;
        openPreferences(f);
        for (const auto &[mode, panels, hint] : steps) {
            f.choose("RenameMenu", mode);
            QCOMPARE(shownPanels(f), panels);
            // The modes that change case show their hint in CharHandlingField, and the two that
            // truncate show it in TruncateText2.
            if (hint)
                QCOMPARE(f.text(mode < 16 ? "CharHandlingField" : "TruncateText2"), hint);
        }
    }

    void dateRowSetsSampleAndSeparators_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("enabled");
        // The factory separators: an en dash inside the date, a low line beside it.
        QTest::newRow("no date") << "Prefix" << 0 << ""
                                 << "";
        // Sep1 and PrefixMDSep belong to the separator inside the date. They are enabled for a
        // date of several parts, but not for a single one such as the day, which needs just the
        // separator beside it.
        QTest::newRow("short date") << "Prefix" << 1 << "05–03–2027_"
                                    << "PrefixMenuAdd Sep2 PrefixMPSep Sep1 PrefixMDSep";
        QTest::newRow("day") << "Prefix" << 4 << "05_"
                             << "PrefixMenuAdd Sep2 PrefixMPSep";
        // On the suffix side the separator stands in front of the date part, towards the file
        // name.
        QTest::newRow("year") << "Suffix" << 6 << "_2027"
                              << "SuffixMenuAdd Sep4 SuffixMSSep";
        QTest::newRow("hour") << "Suffix" << 13 << "_09"
                              << "SuffixMenuAdd Sep4 SuffixMSSep";
        QTest::newRow("seconds") << "Suffix" << 15 << "_09–04–07"
                                 << "SuffixMenuAdd Sep4 SuffixMSSep Sep3 SuffixMDSep";
    }

    void dateRowSetsSampleAndSeparators()
    {
        QFETCH(QString, side);
        QFETCH(int, row);
        // The order of these lists is also the order of the names in the expected column, since
        // enabled keeps it.
        const QStringList dependents = side == "Prefix"
                                           ? QStringList{"PrefixMenuAdd", "Sep2", "PrefixMPSep", "Sep1", "PrefixMDSep"}
                                           : QStringList{"SuffixMenuAdd", "Sep4", "SuffixMSSep", "Sep3", "SuffixMDSep"};
        AppFixture f;
        openPreferences(f);
        f.choose(side + "Menu", row);
        QTEST(f.text(side + "MM"), "sample");
        QTEST(enabled(f, dependents), "enabled");
    }

    void separatorRebuildsTheSample()
    {
        AppFixture f;
        openPreferences(f);
        // Separator row 1 is a slash and row 5 a space. Each choice after the first must rebuild
        // both the sample and the example names from the date row already chosen.
        enter(f, {{"PrefixMenu", 14}, {"PrefixMDSep", 1}, {"PrefixMPSep", 5}});
        QCOMPARE(f.text("PrefixMM"), "09/04 ");
        QCOMPARE(f.text("NameMonitorFeld"), "09/04 01\n09/04 02\n09/04 03");
    }

    void savingWithoutAnEditChangesNoSetting()
    {
        AppFixture f;
        f.files.add({{"list", "a;b"}});
        // Most of these fields belong to panels that mode 8 does not show, and their values must
        // survive too. Several break the rules for typing, such as the extension "tar.gz" or the
        // line break in the search text, and must not be tidied on the way.
        openPreferences(f, {
                               {"PrefTabIDX", "1"},
                               {"PDSepIDX", "5"},
                               {"PDSep", " "},
                               {"PPSepIDX", "1"},
                               {"PPSep", "/"},
                               {"SDSepIDX", "2"},
                               {"SDSep", "."},
                               {"SSSepIDX", "4"},
                               {"SSSep", ","},
                               {"PreAddA", "True"},
                               {"SufAddA", "True"},
                               {"RenameMenuIDX", "8"},
                               {"NameNummer", "12"},
                               {"NameNummerFormat", "0000"},
                               {"NameIncrement", "20261226001"},
                               {"NamePrefix", "p"},
                               {"NameSuffix", "s"},
                               {"NameFind", "a\rb"},
                               {"NameReplace", " "},
                               {"DefaultTargetFolder", f.files.text()},
                               {"UseMoveFile", "True"},
                               {"AddFiles", "True"},
                               {"OFDate", "True"},
                               {"QuitAfterJob", "True"},
                               {"MenuPrefixIDX", "2"},
                               {"MenuSuffixIDX", "15"},
                               {"FileEXT", "tar.gz"},
                               {"NameLastIndex", "True"},
                               {"NameLastIndexValue", "12345"},
                               {"TruncateP", "3"},
                               {"RomNameNr", "9000"},
                               {"RomNameInc", "499"},
                               {"RomNamePre", "r"},
                               {"RomNameSuf", "t"},
                               {"RomAddPre", "9999"},
                               {"RomAddPreSep", " "},
                               {"RomAddSuf", "1"},
                               {"RomAddSufSep", "x"},
                               {"SubFolder", "True"},
                               {"AddAtPosi", "999"},
                               {"RandomRangeU_", "05"},
                               {"RandomRangeO_", "0010"},
                               {"RandomPrefix_", ":"},
                               {"RandomSuffix_", "u"},
                               {"ImportFileListSep_", "1"},
                               {"ImportFileListPath_", f.files.text("list")},
                           });
        // Read from the stored preset after the window has opened, so the comparison covers just
        // what saving does.
        const PresetValues before = valuesOf(f.storedPreset(DefaultSet));
        f.click("SaveButton");
        // The window closes only after a successful save. Without this check, a save that was
        // refused would also leave the values unchanged.
        QVERIFY(!f.isOpen<PrefWin>());
        QCOMPARE(valuesOf(f.storedPreset(DefaultSet)), before);
    }

    void fieldRules_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *title, int mode, Inputs inputs, const char *control, const char *expected) {
            inputs.prepend({"RenameMenu", mode});
            QTest::newRow(title) << inputs << control << expected;
        };
        row("digits only", 0, {{"NummerFeld", "1a 2-"}}, "NummerFeld", "12");
        // The field takes 20 digits, so 5 of the 25 typed are dropped.
        row("twenty digits", 0, {{"NummerFeld", QString(25, '9')}}, "NummerFeld", "99999999999999999999");
        // A step of 0 is corrected once the input moves on to another field. The empty prefix is
        // entered for that reason alone.
        row("zero step", 0, {{"IncrementFeld", "0"}, {"PrefixFeld", ""}}, "IncrementFeld", "1");
        // Emptying the field counts as 0 but keeps the width of the number before it, here three
        // digits.
        row("empty number keeps its width", 0, {{"NummerFeld", "005"}, {"NummerFeld", ""}}, "NameMonitorFeld",
            "000\n001\n002");
        // Ticking the box replaces the typed 7 with the stored number, so the example starts at
        // 01.
        row("last index", 0, {{"NummerFeld", "7"}, {"LastIndexBox", true}}, "NameMonitorFeld", "01\n02\n03");
        row("no colon", 3, {{"PrefixFeld", "a:b"}}, "PrefixFeld", "ab");
        // The prefix and the suffix panel share their random separators, so what is typed in one
        // is read back from the other.
        row("colon key", 6, {{"SufPrefRandomFeld", "a:;"}}, "PrefPrefRandomFeld", "a;");
        // Dots are left out and the rest ends after four characters: t, a, r, g.
        row("extension", 10, {{"ExtensionField", ".tar.gz"}}, "ExtensionField", "targ");
        row("more than the sample", 17, {{"TruncateField", "99999"}}, "NameMonitorFeld", "My Source File Name\n\n<——");
        // The example needs three numerals, and none may exceed 9999. With a step of 1 the highest
        // first number is therefore 9997.
        row("highest first numeral", 19, {{"NummerRomFeld", "9999"}}, "NummerRomFeld", "9997");
        // Starting at 1, two steps of 4999 end at exactly 9999. With 5000 the third number would
        // be 10001, so that step is set back to 1.
        row("largest step", 19, {{"IncrementRomFeld", "4999"}}, "IncrementRomFeld", "4999");
        row("step too large", 19, {{"IncrementRomFeld", "5000"}}, "IncrementRomFeld", "1");
        // The limit is checked again when the first number changes: 9000 plus two steps of 1000 is
        // 11000, so the step falls back to 1.
        row("step follows number", 19, {{"IncrementRomFeld", "1000"}, {"NummerRomFeld", "9000"}}, "IncrementRomFeld",
            "1");
        // A single 0 is replaced, but several zeros are kept as typed. The first Roman number
        // below follows the same rule.
        row("zeros are a step", 0, {{"IncrementFeld", "00"}, {"NummerFeld", "3"}}, "IncrementFeld", "00");
        row("first numeral left at zero", 19, {{"NummerRomFeld", "0"}, {"PrefixRomFeld", ""}}, "NummerRomFeld", "1");
        row("first numeral of zeros", 19, {{"NummerRomFeld", "0000"}, {"PrefixRomFeld", ""}}, "NummerRomFeld", "0000");
        row("Roman step left empty", 19, {{"IncrementRomFeld", ""}, {"PrefixRomFeld", ""}}, "IncrementRomFeld", "1");
        row("Roman colon", 19, {{"SuffixRomFeld", "a:b"}}, "SuffixRomFeld", "ab");
        row("replacement colon", 8, {{"ReplaceFeld", "a:b"}}, "ReplaceFeld", "ab");
        row("find keeps its colon", 8, {{"FindFeld", "a:b"}}, "FindFeld", "a:b");
        // Letters, digits and the colon are refused. The bullet is taken and fills the field,
        // which holds one character, so the hyphen no longer fits.
        row("Roman separator", 20, {{"PrefixAddRomSepFeld", "a1:•-"}}, "PrefixAddRomSepFeld", "•");
        row("position", 22, {{"AddAtPositionField", "9999"}}, "AddAtPositionField", "999");
    }

    void fieldRules()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, control);
        AppFixture f;
        openPreferences(f);
        enter(f, inputs);
        QTEST(f.text(control), "expected");
    }

    void lastIndexIsTakenFromTheFirstNumberOnceAndSaved()
    {
        AppFixture f;
        openPreferences(f, {{"NameNummer", "5"}, {"NameNummerFormat", "00"}, {"NameLastIndexValue", "0"}});
        f.type("NummerFeld", "9");
        // Ticking discards the typed 9, shows the stored 5 in its stored width and locks the
        // field. Unticking unlocks it but does not bring the 9 back.
        f.click("LastIndexBox");
        QCOMPARE(f.text("NummerFeld"), "05");
        QVERIFY(!f.find("NummerFeld")->isEnabled());
        f.click("LastIndexBox");
        QCOMPARE(f.text("NummerFeld"), "05"); // the stored number, not the one typed
        QVERIFY(f.find("NummerFeld")->isEnabled());

        f.click("LastIndexBox");
        f.click("SaveButton");
        const RenameSettings saved = f.storedPreset(DefaultSet);
        // Saving with the box ticked starts the last index at the first number, 5, in place of the
        // stored 0.
        QCOMPARE(std::tuple(saved.NameNrLastStatus, saved.NameNrLast, saved.NameNummer),
                 std::tuple(true, qint64(5), qint64(5)));
    }

    void pastedTextMeetsTheSameRules()
    {
        AppFixture f;
        openPreferences(f);
        const auto pasted = [&](const char *name, const char *text) {
            // A first character is typed so that the paste lands behind existing text and a
            // refused paste can be told from an emptied field.
            f.type(name, "1");
            QGuiApplication::clipboard()->setText(text);
            f.press(Qt::Key_V, Qt::ControlModifier);
            return f.text(name);
        };
        QCOMPARE(pasted("NummerFeld", "23"), "123");
        // A number field refuses the whole paste if one character is not a digit, while a text
        // field drops the colons and takes the rest.
        QCOMPARE(pasted("NummerFeld", "2 x"), "1");
        QCOMPARE(pasted("SuffixFeld", ":a::b"), "1ab");
    }

    void clicksDrawANewRandomNumberInTheBoundsOnly()
    {
        int draws = 0;
        // Each draw gives a higher number than the one before, so any new draw changes the
        // example. The guard below puts the usual source back before the counter goes out of
        // scope.
        setRandomSource([&](int low, int) { return low + draws++; });
        const auto restore = qScopeGuard([] { setRandomSource({}); });
        AppFixture f;
        openPreferences(f, {{"RenameMenuIDX", "6"},
                            {"RandomRangeU_", "10"},
                            {"RandomRangeO_", "99"},
                            {"RandomPrefix_", "ab"},
                            {"RandomSuffix_", "cd"}});
        const QString example = f.text("NameMonitorFeld");
        // Moving the cursor stands for a click into the field. In the separators it must not draw
        // a number, but in a bound it must.
        for (const char *separator : {"SufPrefRandomFeld", "SufSufRandomFeld"})
            f.find<TextField>(separator)->setCursorPosition(1);
        QCOMPARE(f.text("NameMonitorFeld"), example);
        f.find<TextField>("SufRandomURangeFeld")->setCursorPosition(1);
        QVERIFY(f.text("NameMonitorFeld") != example);
    }

    void romanSeparatorTakesEditingKeysOnly()
    {
        AppFixture f;
        openPreferences(f, {{"RenameMenuIDX", "20"}});
        f.type("SuffixAddRomSepFeld", "-");
        // With the texts that the desktop gives these keys.
        auto *field = f.find<TextField>("SuffixAddRomSepFeld");
        // Sends the key with an explicit text, because the field has to tell editing keys from
        // characters even when a key such as Backspace carries a control character.
        const auto press = [field](Qt::Key key, QString text = {}) {
            QTest::sendKeyEvent(QTest::Click, field, key, text, {});
        };
        press(Qt::Key_Left);
        // The cursor now stands before the hyphen, yet Delete leaves it there. Backspace, pressed
        // after moving behind it again, removes it.
        press(Qt::Key_Delete, QChar(0x7f));
        QCOMPARE(f.text("SuffixAddRomSepFeld"), "-");
        press(Qt::Key_Right);
        press(Qt::Key_Backspace, "\b");
        QCOMPARE(f.text("SuffixAddRomSepFeld"), "");
        // A space is a valid separator, and it shows in the example although the numeral beside it
        // is empty.
        f.type("SuffixAddRomSepFeld", " ");
        QCOMPARE(f.text("NameMonitorFeld"), "\n(SourceFileName) ");
    }

    void tabVisitsTheShownFields()
    {
        const std::pair<int, QStringList> orders[] = {
            {0, {"PrefixFeld", "SuffixFeld", "NummerFeld", "IncrementFeld"}},
            {5, {"PrefPrefRandomFeld", "PrefRandomURangeFeld", "PrefRandomORangeFeld", "PrefSufRandomFeld"}},
            {19, {"NummerRomFeld", "IncrementRomFeld", "SuffixRomFeld", "PrefixRomFeld"}},
            {20, {"SuffixAddRomFeld", "PrefixAddRomFeld", "PrefixAddRomSepFeld", "SuffixAddRomSepFeld"}},
            {22, {"AddAtPositionField", "AddAtPositionTextField"}},
        };
        AppFixture f;
        openPreferences(f);
        for (const auto &[mode, fields] : orders) {
            f.choose("RenameMenu", mode);
            // Starting from the last field, the first Tab has to wrap round to the first one, so
            // each list is checked as a closed circle.
            f.find(fields.last())->setFocus();
            for (const QString &field : fields) {
                f.press(Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget()->objectName(), field);
            }
        }
    }

    void oddStoredValuesAreTidied()
    {
        AppFixture f;
        // Neither mode 7 nor tab 9 can be shown, and prefix row 3 has no date. After saving these
        // are back at the factory values, so they are missing from the expected changes.
        openPreferences(f, {{"RenameMenuIDX", "7"},
                            {"MenuPrefixIDX", "3"},
                            {"PDSepIDX", "-1"},
                            {"PrefTabIDX", "9"},
                            {"RandomRangeU_", "007"},
                            {"RandomRangeO_", "5"},
                            {"NamePrefix", "a:b"}});
        f.click("SaveButton");
        // The bounds of the random number are put in order by value but keep their text, so 007
        // becomes the upper one with its zeros. The separator row of -1 becomes row 0 together
        // with its character, and the colon is dropped.
        QCOMPARE(valuesOf(f.window().settings()), valuesOf(factorySettings({{"PDSepIDX", "0"},
                                                                            {"PDSep", "_"},
                                                                            {"RandomRangeU_", "5"},
                                                                            {"RandomRangeO_", "007"},
                                                                            {"NamePrefix", "ab"}})));
    }

    void closingDropsEditsAndSavingSelectsTheDefaultSet()
    {
        AppFixture f;
        f.savePreset("Alpha", {{"NamePrefix", "alpha"}});
        openPreferences(f);
        QCOMPARE(f.text("MWCurrentPreset"), "Alpha");
        f.type("PrefixFeld", "edited");
        // Neither Escape nor Return closes the window, so an edit is not lost or saved by
        // accident. Ctrl+W closes it without saving and without quitting.
        f.press(Qt::Key_Escape);
        f.press(Qt::Key_Return);
        QVERIFY(f.isOpen<PrefWin>());
        f.press(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!f.isOpen<PrefWin>() && !f.hasQuit);
        QCOMPARE(f.text("PresetName"), "alpha01");

        f.press(Qt::Key_Comma, Qt::ControlModifier);
        // Saving writes the values shown, which came from Alpha, to the default set and selects
        // that set. The name therefore stays alpha01 although the preset changes.
        f.click("SaveButton");
        QCOMPARE(f.text("PresetMenu"), "Default Set");
        QCOMPARE(f.text("PresetName"), "alpha01");
        f.click("PrefButton");
        f.click("ResetButton");
        QCOMPARE(f.text("PresetName"), "01");
        // Neither saving nor resetting touches the named preset from which the values came.
        QCOMPARE(f.storedPreset("Alpha").NamePrefix, "alpha");

        f.click("PrefButton");
        f.press(Qt::Key_Q, Qt::ControlModifier);
        // Quitting also works while the preferences are open. It may need further turns of the
        // event loop, so the check waits for it.
        QTRY_VERIFY(f.hasQuit);
    }

    void failedSaveKeepsTheSheetOpen()
    {
        AppFixture f;
        openPreferences(f);
        f.type("PrefixFeld", "edited");
        // Set up after the window is open, so that just the saving and the resetting meet the full
        // disk.
        Faults faults;
        faults.fail("write", ENOSPC);
        f.click("SaveButton");
        f.click("ResetButton");
        QCOMPARE(f.messages.filter("the disk is full").size(), 2);
        QCOMPARE(f.text("PrefixFeld"), "edited");
        // The settings in use must not run ahead of the stored ones, so they keep the old prefix
        // while the field keeps the edit for another try.
        QCOMPARE(f.window().settings().NamePrefix, "");
    }

    void copyAndMoveNeedAFolderAndExcludeEachOther()
    {
        AppFixture f;
        f.files.add(filesNamed({"file", "chosen/", "dropped/"}));
        openPreferences(f);
        f.window().findChild<QTabBar *>()->setCurrentIndex(1);
        QVERIFY(!f.find("UseCopyFileBox")->isEnabled());
        // A file is no target folder, so the drop is refused and both boxes stay without a use.
        QVERIFY(!f.drop({"file"}, "BGpath"));

        f.choices = {f.files.path("chosen")};
        f.click("SetTargetFolderButton");
        f.click("UseMoveFileBox");
        ::rmdir(f.files.path("chosen").c_str());
        // The chosen folder was removed behind the window's back. The click notices it, ticks
        // nothing, clears the earlier tick for moving and shows the path in red.
        f.click("UseCopyFileBox");
        QCOMPARE(f.find<Label>("TargetFolderMonitorFeld")->textColor(), QColor(220, 0, 0));
        QVERIFY(!shown(f, "UseCopyFileBox").toBool() && !shown(f, "UseMoveFileBox").toBool());

        QVERIFY(f.drop({"dropped"}, "BGpath"));
        // Move is ticked first and then copy, which has to untick it. The stored values therefore
        // contain UseCopyFile alone, and the subfolder option goes with it.
        enter(f, {{"UseMoveFileBox", true}, {"UseCopyFileBox", true}, {"SubFolderBox", true}});
        f.click("SaveButton");
        QCOMPARE(valuesOf(f.window().settings()),
                 valuesOf(factorySettings({{"PrefTabIDX", "1"},
                                           {"UseCopyFile", "True"},
                                           {"SubFolder", "True"},
                                           {"DefaultTargetFolder", f.files.text("dropped")}})));
    }

    void nameListIsChosenReloadedAndMissed()
    {
        AppFixture f;
        f.files.add({{"list.TXT", "a,b;c"}, {"photo.jpg", ""}, {"pipe.txt", "|"}});
        openPreferences(f, {{"RenameMenuIDX", "24"}});
        QVERIFY(!f.drop({"photo.jpg"}, "Listbox1"));
        // The drop is accepted by the file's extension, before its content is known. Reading then
        // fails with the first message, and saving without a usable list gives the second.
        QVERIFY(f.drop({"pipe.txt"}, "Listbox1"));
        f.click("SaveButton");
        QCOMPARE(f.messages.size(), 2);
        QVERIFY(f.messages[0].startsWith("The Name List File could not be read."));
        QVERIFY(f.messages[1].endsWith("Please select a new Name List File before you save the settings."));

        f.choices = {f.files.path("list.TXT")};
        f.click("ButtNameListFile");
        // Choosing another separator does not split the shown list again, so it still has the
        // comma's names. The reload button applies the semicolon and gives "a,b" and "c".
        f.choose("NameListSepMenu", 1);
        QCOMPARE(f.column("Listbox1", 1), QStringList({"a", "b;c"}));
        f.click("ButtNameListFileRL");
        ::unlink(f.files.path("list.TXT").c_str());
        f.click("ButtNameListFileRL");
        // When the file is gone, reloading keeps the names read last and numbers them as before.
        // The red path and the disabled button are what tell the user.
        QCOMPARE(f.column("Listbox1", 0) + f.column("Listbox1", 1), QStringList({"1", "2", "a,b", "c"}));
        QCOMPARE(f.find<Label>("NameListFilePathFeld")->textColor(), QColor(217, 0, 0));
        QVERIFY(!f.find("ButtNameListFileRL")->isEnabled());
    }
};

WINDOW_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
