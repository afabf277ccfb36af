#include "platform/Numbers.h"
#include "platform/Text.h"
#include "support/Sandbox.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <filesystem>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void namesKeepTheirBytes()
    {
        const std::string pieces[] = {
            "a", "é", "😀", "\xff", "\xc3", "\x80", "\xed\xb2\x80", "\xf0\x9f", "\xef\xbb\xbf", "\xc0\xaf"};
        QRandomGenerator random(1);
        for (int round = 0; round < 5000; ++round) {
            std::string name;
            for (int length = random.bounded(6); length > 0; --length)
                name += pieces[random.bounded(int(std::size(pieces)))];
            QCOMPARE(encodeName(decodeName(name)), name);
        }
        QCOMPARE(encodeName(upperCase(decodeName("é\xff😀x\xc3"))), "É\xff😀X\xc3");
        QCOMPARE(printable(decodeName("a\n\t\xff😀")), "a↵\uFFFD\uFFFD😀");
    }

    void numbersAreCutAndClamped()
    {
        const std::pair<const char *, qint64> cases[] = {
            {"", 0},
            {"abc", 0},
            {" 12ab", 12},
            {"-3.9", -3},
            {"+7", 7},
            {"99999999999999999999", INT64_MAX},
            {"-99999999999999999999", INT64_MIN},
        };
        for (const auto &[text, number] : cases)
            QCOMPARE(leadingInt64(QString(text)), number);
        QCOMPARE(leadingInt(u"4294967297"), INT_MAX);
        QCOMPARE(nthNumber(INT64_MAX - 1, 5, 1000), INT64_MAX);
        QCOMPARE(formatNumber(-7, u"000"), "-007");
        QCOMPARE(formatNumber(INT64_MIN, u""), "-9223372036854775808");
    }

    void uriListsGiveLocalPathsOnly()
    {
        QCOMPARE(pathsFromUriList("# note\r\nfile:///a%20%FF%25%23%0A\r\nfile://localhost/b\nfile:/c#d\r\n"
                                  "file://elsewhere/e\r\nhttps://host/f\r\nfile:///g%00h\r\nfile:relative"),
                 Paths({"/a \xff%#\n", "/b", "/c#d"}));
    }

    void argumentsNameExistingItems()
    {
        const Sandbox folder;
        folder.add({{"sub/a", ""}, {"link", "-> sub"}, {"broken", "-> nowhere"}});
        const auto goBack =
            qScopeGuard([former = std::filesystem::current_path()] { std::filesystem::current_path(former); });
        std::filesystem::current_path(folder.path("sub"));

        QCOMPARE(*itemPath("a"), folder.path("sub/a"));
        QCOMPARE(*itemPath("."), folder.path("sub"));
        QCOMPARE(*itemPath("../link/"), folder.path("link"));
        QCOMPARE(*itemPath("../link/a"), folder.path("sub/a"));
        QCOMPARE(*itemPath("../broken"), folder.path("broken"));
        QVERIFY(!itemPath(""));
        QVERIFY(!itemPath("--help"));
        QVERIFY(!pathExists(lookUpPath("a")));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
