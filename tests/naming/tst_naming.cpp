/*
 * Checks the functions that build new file names and describe them: date texts, Roman numerals,
 * title case, whole names made by NameComposer, name lists read from disk and the one-line
 * previews. Most tests pass a table of inputs through one function and compare the exact text. The
 * settings come either from a plain RenameSettings or from factorySettings with a few changes laid
 * over it. Clock, default locale and random source are process-wide, so a test that depends on one
 * of them sets it first.
 */
#include "naming/DateParts.h"
#include "naming/NameComposer.h"
#include "naming/NameListFile.h"
#include "naming/NameParts.h"
#include "naming/Previews.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "support/Sandbox.h"

class TestNaming : public QObject
{
    Q_OBJECT

private slots:
    void dateParts()
    {
        // A Thursday on which day, month, hour, minute and second each have one digit, so the
        // expected texts show where a zero is put in front.
        setClock([] { return QDateTime({2009, 3, 5}, {9, 5, 7}); });
        QLocale::setDefault(QLocale::German);
        QStringList texts;
        // The loop runs one row past either end of the filled rows. Rows 0, 3, 7, 10 and 12 are
        // empty as well, which gives the doubled bars in the expected text. Rows 13 to 15 build up
        // the time: 09, then 09_05, then 09_05_07.
        for (int row = -1; row <= 16; ++row)
            texts.append(GetCurrentDateTime(row, "_"));
        QCOMPARE(texts.join('|'),
                 "||05_03_2009|Donnerstag_5_März_2009||05|03|2009||Donnerstag|März||März_2009||09|09_05|09_05_07|");
        // Day and month names follow the default locale, while the separator comes from the
        // caller. The day number in this row is not padded: 5, not 05.
        QLocale::setDefault(QLocale::English);
        QCOMPARE(GetCurrentDateTime(2, "-"), "Thursday-5-March-2009");
    }

    void romanNumerals()
    {
        // Numerals exist from 1 to 9999, and a number outside gives an empty text. A line over a
        // letter multiplies it by 1000, so 4000 is M before an overlined V (5000 - 1000), and 9267
        // begins with M before an overlined X (10000 - 1000).
        const std::pair<int, const char *> cases[] = {
            {-5, ""},
            {0, ""},
            {14, "XIV"},
            {490, "CDXC"},
            {1999, "MCMXCIX"},
            {4000, "MV̅"},
            {8888, "V̅MMMDCCCLXXXVIII"},
            {9267, "MX̅CCLXVII"},
            {10000, ""},
        };
        for (const auto &[number, numeral] : cases)
            QCOMPARE(GetRomanNumerals(number), numeral);
    }

    void romanNumberingBeginsAgainAtOne()
    {
        // Pairs of first number and step. With 2 and 4999 the rows count 2, 5001, then 10000,
        // which is too high and becomes 1, then 5000. A first number of 12000 is already 1 in row
        // 0, and a step of 0 repeats the 5.
        for (const auto &[first, step] : {std::pair(9990, 1), {2, 4999}, {12000, 3000}, {5, 20000}, {5, 0}}) {
            RenameSettings settings;
            settings.RomNameNummer = first;
            settings.RomNameIncrement = step;
            const NameComposer composer(RenameMode::RomanNumbering, settings);
            for (int row = 0, number = first; row < 30; ++row, number += step) {
                // What goes beyond 9999 is dropped, not carried over: the count restarts at
                // exactly 1 and takes its steps from there. The composer has to reach the same
                // number from the row alone.
                number = number > 9999 ? 1 : number;
                QCOMPARE(composer.variablePart(row), GetRomanNumerals(number));
            }
        }
    }

    void titleCase()
    {
        // An apostrophe, hyphen, low line, digit, bracket or dot ends a word, so the letter after
        // it becomes a capital, as in 2Nd. Other letters are lowered: SMITH gives Smith.
        QCOMPARE(TitleCaseFunc("o'neil-SMITH_jr 2nd(copy).old"), "O'Neil-Smith_Jr 2Nd(Copy).Old");
        // Tab, dollar sign and colon do not end a word, but the no-break space, en dash and bullet
        // do. A combining accent belongs to its letter, so the A after it is still inside the word
        // and is lowered.
        QCOMPARE(TitleCaseFunc("a\tB$C:D\u00A0e–f•g éCOLE e\u0301A"), "A\tb$c:d\u00A0E–F•G École E\u0301a");
    }

    void awkwardNames_data()
    {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("expected"); // empty for a refusal
        const auto row = [](const char *title, const Changes &changes, QByteArray name, QByteArray expected) {
            QTest::newRow(title) << changes << name << expected;
        };
        // Positions count visible characters, not code points: cutting one from the left takes the
        // e together with its combining accent. The joined family emoji and the two-part flag
        // below are likewise one character each.
        row("accent", {{"RenameMenuIDX", "16"}, {"TruncateP", "1"}}, "e\u0301x.jpg", "x.jpg");
        row("emoji", {{"RenameMenuIDX", "17"}, {"TruncateP", "1"}}, "x👨‍👩‍👧.jpg", "x.jpg");
        row("flag", {{"RenameMenuIDX", "22"}, {"AddAtPosi", "1"}}, "🇩🇪x", "🇩🇪###x");
        // Bytes that are not valid UTF-8 must come out unchanged, while the letters around them
        // still change case.
        row("stray bytes", {{"RenameMenuIDX", "14"}}, "x\xff y.\xfe", "X\xff Y.\xfe");
        row("stray bytes in lower case", {{"RenameMenuIDX", "12"}}, "X\xffÉ", "x\xffé");
        // Cutting nine characters from the five of "short" leaves nothing before the extension, so
        // the name is refused.
        row("cut away", {{"RenameMenuIDX", "17"}, {"TruncateP", "9"}}, "short.jpg", "");
        row("hidden stays", {{"RenameMenuIDX", "13"}}, ".profile", ".profile");
        // A dot at the very end starts no extension, so the suffix goes behind it and not in
        // front.
        row("dot at the end", {{"RenameMenuIDX", "4"}, {"NameSuffix", "x"}}, "notes.", "notes.x");
        // A slash would split the name into folders, so a look-alike character takes its place.
        row("slash in the extension", {{"RenameMenuIDX", "10"}, {"FileEXT", "/.."}}, "a.b", "a.∕..");
    }

    void awkwardNames()
    {
        QFETCH(Changes, changes);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        const RenameSettings settings = factorySettings(changes);
        // The mode is read back from the settings, so each row must hold a valid RenameMenuIDX. A
        // refusal has no value and is compared as an empty string.
        const auto result = NameComposer(*settings.mode(), settings).newName(name.toStdString(), 0);
        QCOMPARE(result ? *result : "", expected.toStdString());
    }

    void nameLists_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("separator");
        QTest::addColumn<QStringList>("names");
        const auto row = [](const char *title, QByteArray content, int separator, QStringList names) {
            QTest::newRow(title) << content << separator << names;
        };
        // A colon becomes a hyphen, while spaces and line breaks inside an entry stay. The single
        // line break at the end is dropped first, so the last comma is followed by one empty name.
        row("commas", "a:1, b,,c\nd,\n", 0, {"a-1", " b", "", "c\nd", ""});
        row("semicolons", "a,b;c\r\n", 1, {"a,b", "c"});
        // Both CRLF and LF end a line, but a lone CR stays part of the name. Of the two final line
        // breaks one is dropped and the other leaves an empty name.
        row("lines", "a\r\nb\rc\n\n", 2, {"a", "b\rc", ""});
        row("tabs", "\xEF\xBB\xBFé\tb", 3, {"é", "b"});
        // The size is given because the text contains zero bytes, at which a plain string literal
        // would end.
        row("UTF-16", QByteArray("\xFF\xFE\xE9\0,\0b\0", 8), 0, {"é", "b"});
        row("big-endian", QByteArray("\xFE\xFF\0\xE9", 4), 0, {"é"});
        // A lone E9 byte is not valid UTF-8, so the content is read as Latin-1.
        row("Latin-1", "\xE9,b", 0, {"é", "b"});
        row("empty", "", 0, {});
    }

    void nameLists()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, separator);
        const Sandbox folder;
        folder.add({{"list", content}, {"pipe", "|"}});
        QTEST(*GetNameList(folder.path("list"), separator), "names");
        // A list holding just a bar is refused whichever separator is chosen.
        QVERIFY(!GetNameList(folder.path("pipe"), separator));
    }

    void patternPreviews()
    {
        RenameSettings settings = factorySettings({
            {"NamePrefix", "a"},
            {"NameSuffix", "z"},
            {"MenuPrefixIDX", "1"},
            {"MenuSuffixIDX", "1"},
            {"SufAddA", "True"},
            {"RandomPrefix_", "["},
            {"RandomSuffix_", "]"},
            {"NameFind", "f"},
            {"TruncateP", "3"},
            {"RomNameNr", "14"},
            {"RomAddPre", "4"},
            {"RomAddPreSep", "-"},
        });
        settings.TempPrefixZu = "P-";
        settings.TempSuffixZu = "-S";
        const std::pair<const char *, const char *> cases[] = {
            {"", "P-a01z-S"},
            {"2", "P-a(SourceFileName)z-S"},
            {"3", "P-a(SourceFileName)"},
            {"4", "(SourceFileName)z-S"},
            {"5", "[<Random #>](SourceFileName)"},
            {"6", "(SourceFileName)[<Random #>]"},
            {"8", "Replace f with "},
            {"10", "(SourceFileName)."},
            {"12", "(source file name)  <- All letters in lowercase."},
            {"13", "(SOURCE FILE NAME)  <- All letters in cap."},
            {"14", "(Source File-Name) <- Each word begins with cap."},
            {"16", "Truncates 3 letters of the File Name from left."},
            {"17", "Truncates 3 letters of the File Name from right."},
            {"19", "XIV"},
            {"20", "IV-(SourceFileName)"},
            {"22", "Adds the preset String after letter position 0 ."},
            {"24", "Name List File can NOT be found."},
            {"7", "none"},
            {"23", "none"},
            {"2.5", "none"},
        };
        // The index is kept as text, so a value such as 2.5 can occur. It gives no preview, just
        // like 7 and 23.
        for (const auto &[mode, preview] : cases) {
            settings.RenameMenuIndex = mode;
            QCOMPARE(patternPreview(settings).value_or("none"), preview);
        }

        settings.RenameMenuIndex = "24";
        settings.ImportFileListArray = {"x"};
        QCOMPARE(patternPreview(settings), "1 name from list file has been loaded.");
        settings.ImportFileListArray = {"x", "y", "z"};
        QCOMPARE(patternPreview(settings), "3 names from list file has been loaded.");

        // A date row below 0 leaves the line as it was in every mode with a prefix or suffix, also where that side
        // is not shown.
        settings.MenuSuffix = -1;
        for (const char *mode : {"0", "2", "3", "4"}) {
            settings.RenameMenuIndex = mode;
            QCOMPARE(patternPreview(settings), std::nullopt);
        }
        // The random prefix uses no date, so the date row of -1 does not suppress this preview.
        settings.RenameMenuIndex = "5";
        QCOMPARE(patternPreview(settings), "[<Random #>](SourceFileName)");
    }

    void randomNumbersHaveTheWidthOfTheUpperBound()
    {
        // Puts the usual source back even when a failed comparison leaves the test early. The
        // sources set below refer to local variables and must not outlive them.
        const auto restore = qScopeGuard([] { setRandomSource({}); });
        struct Case
        {
            const char *low, *high;
            std::pair<int, int> range;
            int drawn;
            const char *text;
        };
        // The number is filled with zeros to the length of the upper bound as typed: 7 under 999
        // gives 007, and 5 under 0010 gives 0005. A longer number is not cut, and text without
        // digits counts as 0.
        const Case cases[] = {
            {"1", "999", {1, 999}, 7, "007"}, {"5", "0010", {5, 10}, 5, "0005"}, {"0", "7", {0, 7}, 7, "7"},
            {"12", "12", {12, 12}, 12, "12"}, {"1", "9", {1, 9}, 123, "123"},    {"x", "", {0, 0}, 0, "0"},
        };
        RenameSettings settings;
        for (const Case &test : cases) {
            std::pair<int, int> range;
            setRandomSource([&](int low, int high) {
                range = {low, high};
                return test.drawn;
            });
            settings.RandomRangeU = test.low;
            settings.RandomRangeO = test.high;
            QCOMPARE(GetRandomNumber(settings), test.text);
            QCOMPARE(range, test.range);
        }

        setRandomSource({});
        settings.RandomRangeU = "9";
        settings.RandomRangeO = "3";
        QVERIFY(!GetRandomNumber(settings).isEmpty());
        settings.RandomRangeU = "1";
        QSet<QString> drawn;
        // With the bounds 1 and 3, both ends must turn up. In 300 draws a missing value is
        // practically impossible.
        for (int draw = 0; draw < 300; ++draw)
            drawn.insert(GetRandomNumber(settings));
        QCOMPARE(drawn, QSet<QString>({"1", "2", "3"}));
    }
};

QTEST_GUILESS_MAIN(TestNaming)
#include "tst_naming.moc"
