#include "preferences/PrefWin.h"
#include "presets/PresetKeyTable.h"
#include "support/AppFixture.h"

#include <QAbstractItemView>
#include <QTabBar>

namespace {

QWidget *sheet(const AppFixture &f)
{
    return f.window().findChild<PrefWin *>();
}

/// Opens the preferences and puts them in front, so that they get the keys.
void openPreferences(AppFixture &f, const Changes &changes = {})
{
    f.start(changes);
    f.click("PrefButton");
    sheet(f)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(sheet(f)));
}

/// Clicks into a field or list, which takes the keyboard.
void clickInto(const AppFixture &f, const QString &control)
{
    QWidget *widget = f.find(control);
    if (auto *list = qobject_cast<QAbstractItemView *>(widget))
        widget = list->viewport();
    QTest::mouseClick(widget, Qt::LeftButton, {}, {8, widget->height() / 2});
    QCOMPARE(QApplication::focusWidget(), f.find(control));
}

/// Picks a row in the open list of a popup, with the mouse or with the arrow keys and Return.
void pickInList(PopupMenu *popup, int row, bool byMouse)
{
    // As a click opens it. After a real click, the list would take no release for the time of a double-click.
    popup->showPopup();
    QAbstractItemView *list = popup->view();
    QVERIFY(list->isVisible());
    if (byMouse) {
        const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseMove(list->viewport(), point);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    } else {
        const Qt::Key arrow = row > popup->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        for (int step = 0; step < popup->count() && list->currentIndex().row() != row; ++step)
            QTest::keyClick(list, arrow);
        QTest::keyClick(list, Qt::Key_Return);
    }
    QVERIFY(!list->isVisible());
    QCOMPARE(popup->currentIndex(), row);
}

/// Types a key as the keyboard does: into whatever the sheet has given the focus.
void typeKey(const AppFixture &f, char key)
{
    QTest::keyClick(sheet(f)->windowHandle(), key);
    AppFixture::settle();
}

/// The texts of the fields that can't be seen.
QStringList hiddenTexts(const AppFixture &f)
{
    QStringList texts;
    for (const TextField *field : sheet(f)->findChildren<TextField *>()) {
        if (!field->isVisible())
            texts.append(field->objectName() + '=' + field->text());
    }
    return texts;
}

} // namespace

class TestPrefsFocus : public QObject
{
    Q_OBJECT

private slots:
    void keysFollowTheModeIntoAShownControl_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Changes>("typed"); ///< what the key makes of the settings

        const auto row = [](int from, const char *field, int to, bool byMouse, const char *focus = "RenameMenu",
                            const Changes &typed = {}) {
            QTest::addRow("%d %s to %d by %s", from, field, to, byMouse ? "mouse" : "keys")
                << from << field << to << byMouse << focus << typed;
        };
        row(3, "PrefixFeld", 4, true);
        row(4, "SuffixFeld", 3, false);
        row(0, "NummerFeld", 2, true);
        row(0, "IncrementFeld", 19, false);
        row(0, "PrefixFeld", 2, false, "PrefixFeld", {{"NamePrefix", "7"}});
        row(2, "SuffixFeld", 0, true, "SuffixFeld", {{"NameSuffix", "7"}});
        row(5, "PrefRandomURangeFeld", 6, true);
        row(6, "SufSufRandomFeld", 8, false);
        row(8, "FindFeld", 10, true);
        row(10, "ExtensionField", 12, false);
        row(10, "ExtensionField", 16, true);
        row(16, "TruncateField", 17, true, "TruncateField", {{"TruncateP", "7"}});
        row(17, "TruncateField", 13, false);
        row(19, "NummerRomFeld", 20, true);
        row(20, "SuffixAddRomSepFeld", 22, false);
        row(22, "AddAtPositionTextField", 24, true);
        row(22, "AddAtPositionField", 5, false);
        row(24, "Listbox1", 14, false);
    }

    void keysFollowTheModeIntoAShownControl()
    {
        QFETCH(int, from);
        QFETCH(QString, field);
        QFETCH(int, to);
        QFETCH(bool, byMouse);
        QFETCH(Changes, typed);
        AppFixture f;
        f.files.add({{"names.txt", "a,b"}});
        // With names, the name-list mode can be saved too.
        Changes stored = {{"RenameMenuIDX", QString::number(from)}, {"ImportFileListPath_", f.files.text("names.txt")}};
        openPreferences(f, stored);
        clickInto(f, field);

        pickInList(f.find<PopupMenu>("RenameMenu"), to, byMouse);
        QVERIFY(QApplication::focusWidget()->isVisible());
        QTEST(QApplication::focusWidget()->objectName(), "focus");
        const QStringList unseen = hiddenTexts(f);
        typeKey(f, '7');
        QCOMPARE(hiddenTexts(f), unseen);

        f.click("SaveButton");
        stored.insert("RenameMenuIDX", QString::number(to));
        stored.insert(typed);
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(valuesOf(f.storedPreset(DefaultSet)), valuesOf(factorySettings(stored)));
    }

    void keysFollowThePageOntoTheTabs()
    {
        AppFixture f;
        openPreferences(f);
        clickInto(f, "PrefixFeld");
        auto *tabs = f.window().findChild<QTabBar *>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), tabs);
        const QStringList unseen = hiddenTexts(f);
        typeKey(f, '7');
        QCOMPARE(hiddenTexts(f), unseen);

        // The tabs keep the keyboard, and the arrow keys turn the pages.
        for (const auto &[key, page] : {std::pair{Qt::Key_Left, 0}, {Qt::Key_Right, 1}}) {
            f.press(key);
            QCOMPARE(tabs->currentIndex(), page);
            QCOMPARE(QApplication::focusWidget(), tabs);
        }
        typeKey(f, '7');
        f.click("SaveButton");
        QCOMPARE(valuesOf(f.storedPreset(DefaultSet)), valuesOf(factorySettings({{"PrefTabIDX", "1"}})));
    }
};

WINDOW_TEST_MAIN(TestPrefsFocus)
#include "tst_prefsfocus.moc"
