#include "about/AboutTobrindel.h"
#include "about/Addresses.h"
#include "platform/ui/Desktop.h"
#include "support/AppFixture.h"

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void showsAndOpensTheLinks()
    {
        // Set before the application starts, so that the label below has a known version to show.
        QCoreApplication::setApplicationVersion("4.5.6");
        AppFixture f;
        f.start();
        f.press(Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(f.text("AppVersion"), "Version 4.5.6");
        f.click("StaticText3");
        f.click("StaticText4");
        QCOMPARE(f.opened, QList<QUrl>({QUrl("https://tobrindel.example"), QUrl("mailto:contact@tobrindel.example")}));
        QCOMPARE(f.text("StaticText3"), f.opened[0].toString());
        // The label shows the bare address, which is the path of a mailto URL without its scheme.
        QCOMPARE(f.text("StaticText4"), f.opened[1].path());
    }

    void closesOnAnyKeyOrClick()
    {
        AppFixture f;
        f.start();
        // Ctrl+Q has to stay last: it also quits the application, and each round begins by
        // checking that it has not quit.
        const std::function<void()> ways[] = {
            [&] { f.press(Qt::Key_Q); },
            [&] { f.press(Qt::Key_Tab); },
            [&] { f.press(Qt::Key_W, Qt::ControlModifier); },
            [&] { f.click("StaticText8"); },
            [&] { f.press(Qt::Key_Q, Qt::ControlModifier); },
        };
        for (const auto &close : ways) {
            QVERIFY(!f.hasQuit);
            f.press(Qt::Key_I, Qt::ControlModifier);
            QVERIFY(f.isOpen<AboutTobrindel>());
            close();
            QVERIFY(!f.isOpen<AboutTobrindel>());
        }
        QTRY_VERIFY(f.hasQuit);
    }

    void storedTextsAreUnscrambled_data()
    {
        // The innermost layer: codes of three digits, each followed by two fillers.
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<QString>("text");
        // The codes 251, 065, 251 and 251 stand at offsets 0, 5, 10 and 15. The last two are
        // dropped as padding, while the first stays as the character û.
        QTest::newRow("padding at the end only") << QByteArray("251xx065--251  251") << "ûA";
        QTest::newRow("short last code") << QByteArray("072..10") << "H\n";
        QTest::newRow("no number") << QByteArray("x65..066") << QString(QChar(0)) + 'B';
        QTest::newRow("empty") << QByteArray() << "";
    }

    void storedTextsAreUnscrambled()
    {
        QFETCH(QByteArray, codes);
        QFETCH(QString, text);
        QByteArray stored;
        // Adds the layers in the reverse order of their removal. The code 251 is "MjUx" in Base64,
        // whose M becomes "077!".
        for (const char character : codes.toBase64())
            stored += QByteArray::number(character).rightJustified(3, '0') + '!';
        QCOMPARE(NeshoonBede(stored.toBase64().toBase64()), text);
    }

    void picturesAreBuiltIn()
    {
        for (const char *name : {"IconDoc.tif", "IconFol.tif", "TobrindelInfoBG.jpg", "tobrindel.png"})
            QVERIFY2(!picture(name).isNull(), name);
    }
};

WINDOW_TEST_MAIN(TestAbout)
#include "tst_about.moc"
