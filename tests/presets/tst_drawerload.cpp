#include "preferences/PrefWin.h"
#include "presets/DrawerSteps.h"
#include "support/AppFixture.h"

namespace {

// The drawer's rows in the tests of its highlight, each preset with its own prefix. The first can not be read.
const QStringList Presets = {"Abandoned", "Apple", "Berry", "Cherry"};
constexpr int Loaded = 2;

QPoint cell(const ListBox *list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

void mouse(QEvent::Type type, const ListBox *list, QPoint at, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = {})
{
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

Q_DECLARE_METATYPE(Gesture)

class TestDrawerLoad : public QObject
{
    Q_OBJECT

private slots:
    void highlightedRowIsTheLoadedPreset_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("highlighted"); // -1 for none

        // clang-format off
        QTest::newRow("letter") << +[](const AppFixture &, const ListBox *list) { QTest::keyClicks(list->viewport(), "c"); } << 3;
        QTest::newRow("Page Up") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_PageUp); } << 0;
        QTest::newRow("Page Down") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_PageDown); } << 3;
        QTest::newRow("Home") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_Home); } << 0;
        QTest::newRow("End") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_End); } << 3;
        QTest::newRow("Up") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_Up); } << 1;
        QTest::newRow("right click") << +[](const AppFixture &, const ListBox *list) { clickRow(list, 3, Qt::RightButton); } << 3;
        QTest::newRow("middle click") << +[](const AppFixture &, const ListBox *list) { clickRow(list, 1, Qt::MiddleButton); } << 1;
        QTest::newRow("Shift-click") << +[](const AppFixture &, const ListBox *list) { clickRow(list, 3, Qt::LeftButton, Qt::ShiftModifier); } << 3;
        QTest::newRow("Control-click on it") << +[](const AppFixture &, const ListBox *list) { clickRow(list, Loaded, Qt::LeftButton, Qt::ControlModifier); } << Loaded;
        QTest::newRow("Control-Space") << +[](const AppFixture &, const ListBox *list) { key(list, Qt::Key_Space, Qt::ControlModifier); } << Loaded;
        QTest::newRow("below the rows") << +[](const AppFixture &, const ListBox *list) {
            mouse(QEvent::MouseButtonPress, list, cell(list, 3) + QPoint(0, 15), Qt::LeftButton);
        } << Loaded;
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
        const qsizetype failedBefore = failedLoads();
        gesture(f, list);
        AppFixture::settle();
        QCOMPARE(list->listIndex(), highlighted);
        // The row that can not be read was tried, and the sheet kept what it showed.
        QCOMPARE(failedLoads() - failedBefore, highlighted == 0 ? 1 : 0);
        QCOMPARE(f.text("PrefixFeld"), highlighted > 0 ? Presets[highlighted].toLower() : "berry");
        f.click("ButtSave");
        QCOMPARE(f.text("AddEditFeld"), Presets.value(highlighted));
    }

    void saveTakesTheNumbersOfTheLoadedPreset_data()
    {
        QTest::addColumn<Changes>("loaded");
        QTest::addColumn<int>("firstNumber");
        QTest::addColumn<int>("lastIndex");
        // The box keeps its tick through a load of another mode, and the first number stays the loaded one.
        QTest::newRow("prefix") << Changes{{"RenameMenuIDX", "3"}} << 3 << 0;
        QTest::newRow("find") << Changes{{"RenameMenuIDX", "8"}, {"NameLastIndexValue", "7"}} << 3 << 7;
        QTest::newRow("numbering, box off") << Changes{} << 3 << 0;
        // Ticked by the load, the box takes the loaded first number as the last index.
        QTest::newRow("numbering, box on") << Changes{{"NameLastIndex", "True"}} << 3 << 3;
    }

    void saveTakesTheNumbersOfTheLoadedPreset()
    {
        QFETCH(Changes, loaded);
        QFETCH(int, firstNumber);
        QFETCH(int, lastIndex);
        AppFixture f;
        f.savePreset("Counting", {{"NameLastIndex", "True"}, {"NameNummer", "5"}, {"NameLastIndexValue", "50"}});
        loaded.insert({{"NameNummer", "3"}, {"NameLastIndexValue", loaded.value("NameLastIndexValue", "0")}});
        f.savePreset("Loaded", loaded);
        f.start();
        openDrawer(f);
        f.clickCell("PresetList", 0, 0);
        QCOMPARE(f.text("NummerFeld"), "50");
        f.clickCell("PresetList", 1, 0);
        saveAs(f, "Saved");

        const RenameSettings saved = f.storedPreset("Saved");
        QCOMPARE(saved.NameNummer, firstNumber);
        QCOMPARE(saved.NameNrLast, lastIndex);
    }
};

WINDOW_TEST_MAIN(TestDrawerLoad)
#include "tst_drawerload.moc"
