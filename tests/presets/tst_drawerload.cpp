/*
 * Drives the preset drawer of the preferences sheet with simulated keys, clicks and drags, and
 * checks that the highlighted row, the values on the sheet and the name offered for saving agree.
 * One test starts from a loaded preset and applies a gesture to the list. The other loads a preset
 * while one rename mode is shown, switches to another, and follows the number from its field
 * through the saved Default Set into a real rename. Both store their presets before the
 * application starts.
 */
#include "preferences/PrefWin.h"
#include "presets/DrawerSteps.h"
#include "support/AppFixture.h"

namespace {

// The drawer's rows in the tests of its highlight, each preset with its own prefix. The first can not be read.
const QStringList Presets = {"Abandoned", "Apple", "Berry", "Cherry"};
// Row of Berry. It has a readable row on either side and the unreadable Abandoned at 0, so a
// gesture can move the highlight up, down or onto a preset that fails to load.
constexpr int Loaded = 2;

// The point is in viewport coordinates, as visualRect() gives them, so it fits events sent to the
// viewport and not to the list widget itself.
QPoint cell(const ListBox *list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

// Sends a single event, so that a test can leave out the release or drag over the rows in between.
void mouse(QEvent::Type type, const ListBox *list, QPoint at, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = {})
{
    // A release reports no button as held any more. During a left drag the move has NoButton as
    // its button but LeftButton among those held, which is how Qt describes a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, modifiers);
    QApplication::sendEvent(list->viewport(), &event);
}

void clickRow(const ListBox *list, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
{
    mouse(QEvent::MouseButtonPress, list, cell(list, row), button, modifiers);
    mouse(QEvent::MouseButtonRelease, list, cell(list, row), button, modifiers);
}

void key(const ListBox *list, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(list->viewport(), key, modifiers);
}

/// Something the user does in the drawer while the preset of row `Loaded` is loaded.
using Gesture = void (*)(const AppFixture &f, const ListBox *list);

} // namespace

// The macro specializes a template of Qt's global namespace, so it has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Gesture)

class TestDrawerLoad : public QObject
{
    Q_OBJECT

private slots:
    void highlightedRowIsTheLoadedPreset_data()
    {
        // The unary plus before the lambdas turns them into plain function pointers. A streamed
        // value must have exactly the type of its column, so a bare lambda would not fit a Gesture
        // column.
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("highlighted"); // -1 for none

        // clang-format off
        QTest::newRow("letter") << +[](const AppFixture &, const ListBox *list) { QTest::keyClicks(list->viewport(), "c"); } << 3;
        // The four rows are less than a page: from row 2, Page Up and Home both end on the
        // unreadable row 0, Page Down and End on row 3.
        QTest::newRow("Page Up") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_PageUp); } << 0;
        QTest::newRow("Page Down") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_PageDown); } << 3;
        QTest::newRow("Home") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_Home); } << 0;
        QTest::newRow("End") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_End); } << 3;
        QTest::newRow("Up") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_Up); } << 1;
        QTest::newRow("right click") << +[](const AppFixture &, const ListBox *list) { clickRow(list, 3, Qt::RightButton); } << 3;
        QTest::newRow("middle click") << +[](const AppFixture &, const ListBox *list) { clickRow(list, 1, Qt::MiddleButton); } << 1;
        QTest::newRow("Shift-click") << +[](const AppFixture &, const ListBox *list) { clickRow(list, 3, Qt::LeftButton, Qt::ShiftModifier); } << 3;
        // Where a selection can be toggled, Control would deselect the current row. Here the
        // highlight has to stay.
        QTest::newRow("Control-click on it") << +[](const AppFixture &, const ListBox *list) { clickRow(list, Loaded, Qt::LeftButton, Qt::ControlModifier); } << Loaded;
        QTest::newRow("Control-Space") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_Space, Qt::ControlModifier); } << Loaded;
        // 15 pixels under the middle of the last row is past its lower edge as long as a row is
        // less than 30 pixels high. A press there must neither clear nor move the highlight.
        QTest::newRow("below the rows") << +[](const AppFixture &, const ListBox *list) {
            mouse(QEvent::MouseButtonPress, list, cell(list, 3) + QPoint(0, 15), Qt::LeftButton);
        } << Loaded;
        // The press alone decides. Dragging over row 0 must not try to load it either, since an
        // expected 3 also demands that no load failed.
        QTest::newRow("pressed on one, released on another") << +[](const AppFixture &, const ListBox *list) {
            mouse(QEvent::MouseButtonPress, list, cell(list, 3), Qt::LeftButton);
            for (const int row : {2, 1, 0})
                mouse(QEvent::MouseMove, list, cell(list, row), Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, list, cell(list, 0), Qt::LeftButton);
        } << 3;
        QTest::newRow("deleted") << +[](const AppFixture &f, const ListBox *) { f.click("ButtDelete"); } << -1;
        // clang-format on
    }

    void highlightedRowIsTheLoadedPreset()
    {
        QFETCH(Gesture, gesture);
        QFETCH(int, highlighted);
        AppFixture f;
        // Abandoned is left out here because its file is written by hand below, as an unfinished
        // tag that can not be parsed.
        for (const QString &preset : Presets.sliced(1))
            f.savePreset(preset, {{"NamePrefix", preset.toLower()}});
        f.config.add({{"com.Tobrindel.Presets/" + Presets[0].toUtf8() + ".plist", "<plist"}});
        f.start();
        openDrawer(f);
        const auto *list = f.find<ListBox>("PresetList");
        QCOMPARE(f.column("PresetList", 0), Presets);
        f.clickCell("PresetList", Loaded, 0);
        QCOMPARE(f.text("PrefixFeld"), "berry");

        const auto failedLoads = [&f] { return f.messages.filter("''Abandoned'' could not be loaded").size(); };
        // The messages pile up from the start, so failures are counted as a difference and those
        // from before the gesture drop out.
        const qsizetype failedBefore = failedLoads();
        gesture(f, list);
        AppFixture::settle();
        QCOMPARE(list->listIndex(), highlighted);
        // The row that can not be read was tried, and the sheet kept what it showed.
        QCOMPARE(failedLoads() - failedBefore, highlighted == 0 ? 1 : 0);
        // Row 3 gives "cherry". For 0 (tried but unreadable) and -1 (deleted) the prefix loaded
        // before, "berry", must remain.
        QCOMPARE(f.text("PrefixFeld"), highlighted > 0 ? Presets[highlighted].toLower() : "berry");
        f.click("ButtSave");
        // For -1, value() gives an empty string instead of reading out of range. For row 0 the
        // dialog offers "Abandoned", although that preset could not be loaded.
        QCOMPARE(f.text("AddEditFeld"), Presets.value(highlighted));
    }

    void numbersShownAreThoseSavedAndUsed_data()
    {
        QTest::addColumn<int>("shownMode"); // when the drawer loads
        QTest::addColumn<Changes>("loaded");
        QTest::addColumn<int>("chosenMode"); // after the load
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("names"); // of the example, and of a job's first two

        const QStringList from3 = {"N003", "N004", "N005"};
        // clang-format off
        // "Use last index" keeps its tick through a load of another mode, and the field shows the loaded preset's last
        // index, or its first number where that is 0.
        QTest::newRow("find") << 0 << Changes{{"RenameMenuIDX", "8"}} << 0 << "NummerFeld" << "003" << from3;
        QTest::newRow("find, with a last index") << 0 << Changes{{"RenameMenuIDX", "8"}, {"NameLastIndexValue", "7"}}
                                                 << 0 << "NummerFeld" << "007" << QStringList{"N007", "N008", "N009"};
        QTest::newRow("find, one digit") << 0 << Changes{{"RenameMenuIDX", "8"}, {"NameNummerFormat", "0"}}
                                         << 0 << "NummerFeld" << "3" << QStringList{"N3", "N4", "N5"};
        QTest::newRow("prefix, while find is shown") << 8 << Changes{{"RenameMenuIDX", "3"}} << 0 << "NummerFeld" << "003" << from3;
        QTest::newRow("unknown mode") << 0 << Changes{{"RenameMenuIDX", "7"}} << 0 << "NummerFeld" << "003" << from3;
        // Off, the box lets the first number 3 show; on, it meets a last index of 0 and falls back
        // to the same 3.
        QTest::newRow("numbering, box off") << 8 << Changes{} << 0 << "NummerFeld" << "003" << from3;
        QTest::newRow("numbering, box on") << 8 << Changes{{"NameLastIndex", "True"}} << 0 << "NummerFeld" << "003" << from3;
        // The Roman numbering keeps no number out of sight: a load of another mode leaves it as it was.
        QTest::newRow("Roman, after find") << 0 << Changes{{"RenameMenuIDX", "8"}} << 19 << "NummerRomFeld" << "5"
                                           << QStringList{"NV", "NVI", "NVII"};
        // clang-format on
    }

    void numbersShownAreThoseSavedAndUsed()
    {
        QFETCH(int, shownMode);
        QFETCH(Changes, loaded);
        QFETCH(int, chosenMode);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QStringList, names);
        AppFixture f;
        const Changes prefixes = {{"NamePrefix", "N"}, {"RomNamePre", "N"}};
        loaded.insert(prefixes);
        // The row's own format and last index are read back as the values to insert, so they are
        // not overwritten: "find, one digit" keeps the format "0" and gets N3, not N003.
        loaded.insert({{"NameNummer", "3"},
                       {"NameNummerFormat", loaded.value("NameNummerFormat", "000")},
                       {"NameLastIndexValue", loaded.value("NameLastIndexValue", "0")},
                       {"RomNameNr", "3"}});
        f.savePreset("Loaded", loaded);
        // These numbers differ from the loaded preset's, so a leftover would show as 005 or 050.
        // In the Roman row it is the other way round: the 5 must outlast the loaded 3.
        Changes defaultSet = {{"NameLastIndex", "True"},
                              {"NameNummer", "5"},
                              {"NameLastIndexValue", "50"},
                              {"NameNummerFormat", "000"},
                              {"RomNameNr", "5"}};
        defaultSet.insert(prefixes);
        f.start(defaultSet);

        f.click("PrefButton");
        // The order matters: the load has to happen while shownMode is on the sheet, and
        // chosenMode follows after it.
        f.choose("RenameMenu", shownMode);
        f.click("PresetWinButton");
        f.clickCell("PresetList", 0, 0);
        f.choose("RenameMenu", chosenMode);
        QCOMPARE(f.text(field), shown);
        QCOMPARE(f.text("NameMonitorFeld"), names.join('\n'));
        // In mode 0 the number can be edited while the last-index box is off; in mode 19 the box
        // has no say.
        QCOMPARE(f.find(field)->isEnabled(), chosenMode != 0 || !f.find<QCheckBox>("LastIndexBox")->isChecked());

        f.click("SaveButton");
        // Saving the sheet writes to the Default Set, not to the preset that the drawer loaded.
        const RenameSettings saved = f.storedPreset(DefaultSet);
        if (chosenMode == 0)
            QCOMPARE(saved.firstNumber(), shown.toInt());
        // Opened again, the sheet starts from what was saved, so a number that was right on the
        // screen alone would be noticed here.
        f.click("PrefButton");
        QCOMPARE(f.text(field), shown);
        QCOMPARE(f.text("NameMonitorFeld"), names.join('\n'));
        f.click("CancelButton");

        f.dropNew({"a", "b"});
        f.runToEnd("RenameButton");
        // The tree maps a file's name to its content, here the name it was dropped under: "a" must
        // have become the first name of the example and "b" the second.
        QCOMPARE(f.files.tree(), Tree({{names[0].toUtf8(), "a"}, {names[1].toUtf8(), "b"}}));
    }
};

WINDOW_TEST_MAIN(TestDrawerLoad)
#include "tst_drawerload.moc"
