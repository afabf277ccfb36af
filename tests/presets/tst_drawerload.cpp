#include "preferences/PrefWin.h"
#include "support/AppFixture.h"

namespace {

void openDrawer(const AppFixture &f)
{
    f.click("PrefButton");
    f.click("PresetWinButton");
}

void saveAs(const AppFixture &f, const QString &name)
{
    f.click("ButtSave");
    f.type("AddEditFeld", name);
    f.press(Qt::Key_Return);
}

} // namespace

class TestDrawerLoad : public QObject
{
    Q_OBJECT

private slots:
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
