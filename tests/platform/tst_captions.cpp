/*
 * Looks for captions that do not fit their controls, in each rename mode and with a wide and a
 * narrow font family. clippedCaptions measures the controls of the open windows and returns the
 * misfits as one text, so an empty text means that all fit and a failure names the controls.
 */
#include "support/AppFixture.h"

#include <QAction>
#include <QFontInfo>
#include <QHeaderView>

namespace {

/// The controls of the open windows with a caption that would be clipped or shortened.
QString clippedCaptions(const AppFixture &f)
{
    f.settle();
    QStringList clipped;
    // The room is what the caption may fill, so callers first take off what a frame or tick box
    // needs.
    const auto check = [&](const QWidget *control, const QFont &font, const QString &text, int room) {
        if (captionWidth(font, text) > room)
            clipped.append(control->objectName() + ": " + text);
    };
    // Labels and popup menus are measured in the tightened font for their width, so a caption
    // counts as clipped if it is too wide even then.
    for (const Label *label : f.window().findChildren<Label *>())
        check(label, tightened(label->font(), label->text(), label->width()), label->text(), label->width());
    for (const QPushButton *button : f.window().findChildren<QPushButton *>())
        check(button, button->font(), button->text(), button->width() - 6);
    for (const CheckBox *box : f.window().findChildren<CheckBox *>())
        check(box, box->font(), box->text(), box->width() - 20);
    for (const PopupMenu *popup : f.window().findChildren<PopupMenu *>()) {
        const int room = popup->captionRect().width();
        // Rows that are not chosen are measured too, since any of them may become the caption.
        for (int row = 0; row < popup->count(); ++row)
            check(popup, tightened(popup->font(), popup->itemText(row), room), popup->itemText(row), room);
    }
    for (const ListBox *list : f.window().findChildren<ListBox *>()) {
        if (list->horizontalHeader()->height() < list->horizontalHeader()->fontMetrics().height())
            clipped.append(list->objectName());
    }
    return clipped.join("; ");
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void everyCaptionFits_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("wide") << "DejaVu Sans";
        QTest::newRow("narrow") << "Liberation Sans";
    }

    void everyCaptionFits()
    {
        QFETCH(QString, family);
        QApplication::setFont(QFont(family));
        // Qt silently substitutes a family that is not installed. Without this check the test
        // would measure some other font.
        QCOMPARE(QFontInfo(plain(10)).family(), family);

        AppFixture f;
        for (const RenameModeRow &row : RenameModeTable) {
            f.start(Changes{{"RenameMenuIDX", QString::number(int(row.mode))}, {"DefaultTargetFolder", "/gone"}});
            f.click("PrefButton");
            QCOMPARE(clippedCaptions(f), "");
        }
        f.choose("RenameMenu", 0);
        f.click("PresetWinButton");
        f.click("ButtSave");
        f.find<QAction>("AboutTobrindelMenu")->trigger();
        QCOMPARE(clippedCaptions(f), "");

        // Backspace on the clicked row brings up txtMessage1. It is checked to be visible first,
        // so that its text is measured as shown.
        f.start();
        f.dropNew({"a"});
        f.clickCell("FileListeBox", 0, 1);
        f.press(Qt::Key_Backspace);
        QVERIFY(f.find("txtMessage1")->isVisible());
        QCOMPARE(clippedCaptions(f), "");
    }
};

WINDOW_TEST_MAIN(TestCaptions)
#include "tst_captions.moc"
