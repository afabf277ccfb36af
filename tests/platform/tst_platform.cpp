/*
 * Checks the helpers for file names, numbers and paths at their limits: names that are not valid
 * UTF-8, numbers beyond their type, and paths longer than the system accepts in one call. The path
 * tests build a real folder tree in a Sandbox and compare results or error codes. Two of them
 * change the current folder, which belongs to the whole process, and put it back through a scope
 * guard.
 */
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "support/Sandbox.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <filesystem>

#include <climits>
#include <fcntl.h>
#include <unistd.h>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void namesKeepTheirBytes()
    {
        // Whole characters are mixed with stray bytes, cut sequences, an encoded surrogate, a byte
        // order mark and an overlong slash. Joined at random they can also complete or break each
        // other. The fixed seed gives the same names in each run.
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
        // A line break gets a visible sign, while the tab and the stray byte each become the
        // replacement character.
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
        // This is 2^32 + 1, which would become 1 if it were merely cut to 32 bits.
        QCOMPARE(leadingInt(u"4294967297"), INT_MAX);
        // The step times the count runs past the largest value, so the result stops there instead
        // of overflowing.
        QCOMPARE(nthNumber(INT64_MAX - 1, 5, 1000), INT64_MAX);
        // The pattern gives the number of digits, and the sign comes on top. The lowest value
        // below is a case of its own, because its positive counterpart does not fit the type.
        QCOMPARE(formatNumber(-7, u"000"), "-007");
        QCOMPARE(formatNumber(INT64_MIN, u""), "-9223372036854775808");
    }

    void uriListsGiveLocalPathsOnly()
    {
        // Percent codes are decoded byte by byte, so %FF and %0A survive, and a bare # belongs to
        // the path. Comments, other hosts, other schemes, an encoded zero byte and a relative path
        // yield nothing.
        QCOMPARE(pathsFromUriList("# note\r\nfile:///a%20%FF%25%23%0A\r\nfile://localhost/b\nfile:/c#d\r\n"
                                  "file://elsewhere/e\r\nhttps://host/f\r\nfile:///g%00h\r\nfile:relative"),
                 Paths({"/a \xff%#\n", "/b", "/c#d"}));
    }

    void argumentsNameExistingItems()
    {
        const Sandbox folder;
        folder.add({{"sub/a", ""}, {"link", "-> sub"}, {"broken", "-> nowhere"}});
        // Declared after the sandbox, so the former folder is current again before the sandbox is
        // destroyed.
        const auto goBack =
            qScopeGuard([former = std::filesystem::current_path()] { std::filesystem::current_path(former); });
        std::filesystem::current_path(folder.path("sub"));

        QCOMPARE(*itemPath("a"), folder.path("sub/a"));
        QCOMPARE(*itemPath("."), folder.path("sub"));
        // Links among the folders on the way are resolved, but a link that is itself the item
        // stays, even with a slash behind it or with a missing target.
        QCOMPARE(*itemPath("../link/"), folder.path("link"));
        QCOMPARE(*itemPath("../link/a"), folder.path("sub/a"));
        QCOMPARE(*itemPath("../broken"), folder.path("broken"));
        QVERIFY(!itemPath(""));
        QVERIFY(!itemPath("--help"));
        QVERIFY(!pathExists(lookUpPath("a")));
    }

    void pathsTooLongForTheSystemAreResolvedStepByStep()
    {
        const Sandbox folder;
        folder.add({{"door", "-> top"}});
        const QByteArray file = folder.addDeepFile("top", "file");
        const QByteArray deepFolder = file.chopped(qstrlen("/file"));
        // The first folder name below top, 200 bytes long. The loop below opens this same name at
        // each level.
        const QByteArray firstStep = deepFolder.mid(qstrlen("top/"), 200);
        // The links in the deep folder are made from folder to folder, as no path reaches it.
        int deep = ::open(folder.path("top").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // openat runs while deep still holds the outer folder. exchange then stores the inner one
        // and hands the outer one to close, so one descriptor stays open at a time.
        for (qsizetype steps = deepFolder.count('/'); steps > 0; --steps)
            ::close(std::exchange(deep, ::openat(deep, firstStep, O_PATH | O_DIRECTORY | O_CLOEXEC)));
        QCOMPARE(::symlinkat("file", deep, "link"), 0);
        QCOMPARE(::symlinkat("loop", deep, "loop"), 0);
        QCOMPARE(::symlinkat(folder.path("top").c_str(), deep, "home"), 0);
        ::close(deep);
        const auto in = [&](const QByteArray &name) { return folder.path(deepFolder + '/' + name); };
        QVERIFY(in("file").size() > PATH_MAX);

        QCOMPARE(*itemPath(in("file")), in("file"));
        QCOMPARE(*itemPath(in("link")), in("link"));
        QCOMPARE(*canonicalPath(in("link")), in("file"));
        QCOMPARE(*itemPath(in(".")), folder.path(deepFolder));
        // Leads back to the top through a link, then down, up and down one level, so the result is
        // short although the input is too long for one call.
        QCOMPARE(*itemPath(in("home/" + firstStep + "/../" + firstStep + "/.")), folder.path("top/" + firstStep));
        // Swaps the leading "top" for the link "door", so both the first and the last step go
        // through a link.
        QCOMPARE(*canonicalPath(folder.path("door" + deepFolder.mid(3) + "/link")), in("file"));
        const auto goBack =
            qScopeGuard([former = std::filesystem::current_path()] { std::filesystem::current_path(former); });
        std::filesystem::current_path(folder.path());
        QCOMPARE(*itemPath(file.toStdString()), in("file"));

        QCOMPARE(itemPath(in("missing")).error(), std::errc::no_such_file_or_directory);
        QCOMPARE(itemPath(in("file/x")).error(), std::errc::not_a_directory);
        QCOMPARE(canonicalPath(in("file/")).error(), std::errc::not_a_directory);
        QCOMPARE(canonicalPath(in("loop")).error(), std::errc::too_many_symbolic_link_levels);
        // itemPath does not follow the last link, so one that points to itself is an ordinary
        // item. canonicalPath has to follow it and fails.
        QCOMPARE(*itemPath(in("loop")), in("loop"));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
