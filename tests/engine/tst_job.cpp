/*
 * Runs whole rename, copy and move jobs on real trees, undoes them, and compares the text of the
 * rows, the trees on disk and the names that the user was asked about. A JobRun carries the state
 * between the steps: its answers and goesOn are set before run(), asked and journal are read
 * afterwards, and undo() takes back what the same object has run. Faults makes chosen system calls
 * fail, or lets a change by someone else happen just before one. An empty row from undo() is one
 * with nothing to report. Clock, random source and descriptor limit belong to the process, so
 * scope guards put them back.
 */
#include "engine/JobRun.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "support/Faults.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <filesystem>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/xattr.h>

namespace {

// Serves as a marker too: the test of items that make way for each other looks for this text to
// tell which items kept their names.
const QString Taken = "Not renamed: the name is taken";

bool allUndone(const QStringList &rows)
{
    // Joined rows are empty only if each of them is. An empty list passes as well, so the tests
    // compare the trees besides.
    return rows.join("").isEmpty();
}

ItemStatus statusAt(const Path &path)
{
    // The result is used without a check, so the item has to exist.
    return *statusOf({path});
}

// The C structure comes without a comparison. Nanoseconds count, since an edit may fall into the
// same second as the copy before it.
bool operator==(const timespec &one, const timespec &other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

/// Asks the file system itself for the attributes of \a item, as a mount that keeps them does once they time out.
void refreshAttributes(const Path &item)
{
    // Neither the result nor the status is used: what counts is that the forced question renews
    // the attributes the mount has kept.
    struct statx status = {};
    ::statx(AT_FDCWD, item.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &status);
}

/// Moves the folder at \a path to \a aside and puts a link to \a target in its place, as anyone who may write to the
/// folder that holds it can.
bool swapForLink(const Path &path, const Path &aside, const Path &target)
{
    // The rename has to come first, as it frees the name for the link. A relative target is read
    // from the folder that holds the link: "../other" at "top/sub" leads to "other" beside "top".
    return std::rename(path.c_str(), aside.c_str()) == 0 && ::symlink(target.c_str(), path.c_str()) == 0;
}

const QString FolderReplaced = "Not renamed: a folder in its path is now a link or a file";

/// A folder and a file, which an undo takes back last and first, and the rows that a job gives them.
const Tree FolderAndFile = {{"d/", ""}, {"d/f", "inner"}, {"e", "photo"}};
const QStringList FolderAndFileRows = {"01", "02"};

} // namespace

class TestJob : public QObject
{
    Q_OBJECT

private slots:
    void everyModeRenamesAndUndoes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QByteArrayList>("expected");
        // The tag is made of the mode and the first expected name, so rows of one mode need
        // different first names to be told apart in the output.
        const auto row = [](int mode, const Changes &changes, const QByteArrayList &expected) {
            QTest::addRow("%d %s", mode, expected.first().data()) << mode << changes << expected;
        };
        const Changes affixes = {{"NamePrefix", "<"}, {"NameSuffix", ">"}};
        // Both ends of the range are the number 7, so the draw is certain. It is expected as
        // "007", with the zeros that one of the ends is written with.
        const Changes random = {
            {"RandomRangeU_", "7"}, {"RandomRangeO_", "007"}, {"RandomPrefix_", "["}, {"RandomSuffix_", "]"}};

        // The files are "a cAt.tar.GZ" and "Bab".
        row(0, {{"NamePrefix", "a/"}, {"NameIncrement", "99"}}, {"a∕01.GZ", "a∕100"});
        // The number is too large for 32 bits and still has to count up by one without loss.
        row(0, {{"NameNummer", "20261226001"}}, {"20261226001.GZ", "20261226002"});
        row(0, {{"NameLastIndex", "True"}, {"NameLastIndexValue", "42"}}, {"42.GZ", "43"});
        // A suffix goes before the last extension only: ".tar" counts as part of the name and
        // ".GZ" does not. "Bab" has no extension and gets it at the end.
        row(2, affixes, {"<a cAt.tar>.GZ", "<Bab>"});
        row(3, affixes, {"<a cAt.tar.GZ", "<Bab"});
        row(4, affixes, {"a cAt.tar>.GZ", "Bab>"});
        row(5, random, {"[007]a cAt.tar.GZ", "[007]Bab"});
        row(6, random, {"a cAt.tar[007].GZ", "Bab[007]"});
        row(8, {{"NameFind", "a"}, {"NameReplace", "aa"}}, {"aa cAt.taar.GZ", "Baab"});
        // With nothing to find, the name stays as it is; the replacement is not put in anywhere.
        row(8, {{"NameReplace", "x"}}, {"a cAt.tar.GZ", "Bab"});
        row(10, {{"FileEXT", "jpg"}}, {"a cAt.tar.jpg", "Bab.jpg"});
        // An empty extension takes the old one away together with its dot.
        row(10, {}, {"a cAt.tar", "Bab"});
        row(12, {}, {"a cat.tar.GZ", "bab"});
        row(13, {}, {"A CAT.TAR.GZ", "BAB"});
        row(14, {}, {"A Cat.Tar.GZ", "Bab"});
        // Two characters go from the front, so "a cAt.tar" becomes "cAt.tar"; in the next row they
        // go from the end, which leaves "a cAt.t". The extension is not counted in either.
        row(16, {{"TruncateP", "2"}}, {"cAt.tar.GZ", "b"});
        row(17, {{"TruncateP", "2"}}, {"a cAt.t.GZ", "B"});
        // 3999 is the largest number that these numerals write. The next one would be 3999 + 6001
        // = 10000, and the row is expected to begin again at I.
        row(19, {{"RomNameNr", "3999"}, {"RomNameInc", "6001"}, {"RomNamePre", "("}, {"RomNameSuf", ")"}},
            {"(MMMCMXCIX).GZ", "(I)"});
        // "#W-S#" in a setting stands for a blank, as the expected "IV a cAt" shows.
        row(20, {{"RomAddPre", "4"}, {"RomAddPreSep", "#W-S#"}, {"RomAddSuf", "9"}, {"RomAddSufSep", "_"}},
            {"IV a cAt.tar_IX.GZ", "IV Bab_IX"});
        // The text goes in after five characters, which is right behind "a cAt". "Bab" has only
        // three, so it lands at the end.
        row(22, {{"AddAtPosi", "5"}}, {"a cAt###.tar.GZ", "Bab###"});
        row(24, {}, {"one.GZ", "two"});
    }

    void everyModeRenamesAndUndoes()
    {
        QFETCH(int, mode);
        QFETCH(Changes, changes);
        QFETCH(QByteArrayList, expected);
        const QByteArrayList names = {"a cAt.tar.GZ", "Bab"};
        const Sandbox folder;
        // Each file holds its own first name as content. That lets the trees below tell which file
        // ended up under which name.
        folder.add(filesNamed(names));
        // The list of names matters only to the last row of the table, whose mode takes them. The
        // mode itself is set afterwards, over the one that comes with the names.
        RenameSettings settings = withNames({"one", "two"}, changes);
        settings.RenameMenuIndex = QString::number(mode);

        JobRun job;
        // The row of an item that was renamed is simply its new name.
        QCOMPARE(job.run(folder, names, settings), QStringList({expected[0], expected[1]}));
        QCOMPARE(folder.tree(), Tree({{expected[0], names[0]}, {expected[1], names[1]}}));
        QVERIFY(allUndone(job.undo()));
        QCOMPARE(folder.tree(), filesNamed(names));
    }

    void itemsOfTheJobMakeWayForEachOther_data()
    {
        QTest::addColumn<QStringList>("names"); // for the files a, b and c
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("fileSystem");
        // In the fourth case "b" and "c" both want "x". The earlier row gets it, so "c" has to
        // stay, and "a", which wanted the name "c", fails in turn. In the last case "b" is to be
        // called what it is called already, and "a" can't have that name.
        const QList<std::tuple<const char *, QStringList, QStringList>> cases = {
            {"chain", {"b", "c", "d"}, {"b", "c", "d"}},
            {"swap", {"b", "a", "c"}, {"b", "a", "c"}},
            {"ring", {"b", "c", "a"}, {"b", "c", "a"}},
            {"later row loses although it goes first", {"c", "x", "x"}, {Taken, "x", Taken}},
            {"holder keeps its name", {"b", "b", "x"}, {Taken, "b", "x"}},
        };
        for (const auto &[name, names, rows] : cases) {
            // 0 is a file system with everything, 1 lacks the flags for renaming, and 2 lacks hard
            // links as well. The rows and trees have to be the same on all three.
            for (int fileSystem = 0; fileSystem < 3; ++fileSystem)
                QTest::addRow("%s %d", name, fileSystem) << names << rows << fileSystem;
        }
    }

    void itemsOfTheJobMakeWayForEachOther()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, rows);
        QFETCH(int, fileSystem);
        const QByteArrayList files = {"a", "b", "c"};
        const Sandbox folder;
        folder.add(filesNamed(files));
        Faults faults;
        faults.lacksRenameFlags = fileSystem > 0;
        faults.lacksHardLinks = fileSystem > 1;

        JobRun job;
        QCOMPARE(job.run(folder, files, withNames(names)), rows);
        Tree expected;
        // An item that failed is expected under its old name and any other under its new one, with
        // the content that tells where it came from. For the fourth case that gives "a", "x"
        // holding "b", and "c".
        for (int row = 0; row < files.size(); ++row)
            expected[rows[row] == Taken ? files[row] : rows[row].toUtf8()] = files[row];
        QCOMPARE(folder.tree(), expected);
        // A name held by another item of the job is settled within the job; the user is not asked
        // about it.
        QCOMPARE(job.asked, QStringList());
        QVERIFY(allUndone(job.undo()));
        QCOMPARE(folder.tree(), filesNamed(files));
    }

    void takesOneCallForEachItemInPlace()
    {
        const Sandbox folder;
        const QByteArrayList files = {"01", "02", "03"};
        folder.add(filesNamed(files));
        Faults faults;
        int calls = 0;
        // Counts the call and, through the comma, returns zero, so that the call goes ahead.
        faults.before = [&](auto, auto) { return ++calls, 0; };
        QCOMPARE(JobRun().run(folder, files, factorySettings({{"NameNummer", "2"}})), QStringList({"02", "03", "04"}));
        // "03" has to go first, then "02", then "01": each finds its new name just freed. A
        // temporary name or a separate claim of the name would show up as a fourth call.
        QCOMPARE(calls, 3);
    }

    void longListIsRenumberedRowByRow()
    {
        const Sandbox folder(Sandbox::Other);
        QByteArrayList files;
        Tree expected;
        for (int number = 1; number <= 12'000; ++number) {
            files.append(QByteArray::number(number));
            // File 1 is expected as "2", and so on up to 12000 as "12001". Each new name but the
            // last is still held by the item of the next row.
            expected[QByteArray::number(number + 1)] = files.last();
        }
        folder.add(filesNamed(files));
        // The empty format leaves the numbers without leading zeros, as the files are named.
        JobRun().run(folder, files, factorySettings({{"NameNummer", "2"}, {"NameNummerFormat", ""}}));
        QVERIFY(folder.tree() == expected);
    }

    void failedRowsSayWhyAndStayAsTheyWere()
    {
        const Sandbox folder;
        const QByteArrayList files = {"a.x", "b", "c", "d", "e", "f", "g"};
        folder.add(filesNamed(files + QByteArrayList{"folder/"}));
        Tree expected = folder.tree();
        // "g" is the only item that gets a new name, so its content moves to "ok" and the rest of
        // the tree has to stay the same.
        expected["ok"] = expected.take("g");

        JobRun job;
        // The long name has 200 characters, but 400 bytes in UTF-8, and the usual limit of 255
        // counts bytes. "e" can't become "folder", so it keeps its name, and "f", which wanted to
        // be called "e", finds it taken.
        const QStringList names = {"", "..", "tab\t", QString(200, u'é'), "folder", "e", "ok", "twice"};
        // "./g" is another spelling of "g". The item belongs to the row that comes first, and the
        // second one is refused.
        QCOMPARE(job.run(folder, files + QByteArrayList{"./g"}, withNames(names)),
                 QStringList({"Not renamed: the name would be empty", "Not renamed: \".\" and \"..\" are not names",
                              "Not renamed: control character in the name", "Not renamed: the name is too long", Taken,
                              Taken, "ok", "Not renamed: the item is listed twice"}));
        // "folder" is not part of the job, but as a folder in the way of a file it is refused
        // without a question.
        QCOMPARE(job.asked, QStringList());
        QCOMPARE(folder.tree(), expected);
    }

    void rowOfAVanishedItemTakesNoOthersFile()
    {
        const Sandbox folder;
        folder.add(filesNamed({"a", "b", "c"}));
        JobRun job;
        // Only the first call deletes "b": exchange() then gives true, which makes the left side
        // false and lets the deletion run. Later calls stop at the left side and return true. The
        // lambda is mutable because it keeps the flag itself.
        job.goesOn = [&, first = true]() mutable {
            return !std::exchange(first, false) || ::unlink(folder.path("b").c_str()) == 0;
        };
        // By the turn of the second row, the name "b" belongs to the file that was "a". The row
        // must find that its own item is gone, and must not carry that file on to "c".
        QCOMPARE(job.run(folder, {"a", "b", "c"}, withNames({"b", "c", "a"})),
                 QStringList({"b", "Not renamed: the item is gone", "a"}));
        QCOMPARE(folder.tree(), Tree({{"b", "a"}, {"a", "c"}}));
    }

    void folderSwappedForALinkIsNotEntered_data()
    {
        QTest::addColumn<QString>("handling");
        QTest::addColumn<bool>("otherDisk");
        QTest::addColumn<int>("error"); ///< that the job's opening of the folder fails with, if any
        QTest::addColumn<QString>("row");
        QTest::newRow("renamed in place") << QString() << false << 0 << FolderReplaced;
        QTest::newRow("moved on its disk") << "UseMoveFile" << false << 0 << FolderReplaced;
        QTest::newRow("moved to another disk") << "UseMoveFile" << true << 0 << FolderReplaced;
        QTest::newRow("copied") << "UseCopyFile" << true << 0 << FolderReplaced;
        // Where no descriptor is to be had, a path would still follow the link.
        const QString shortage = "Not renamed: too many open files";
        // Here the opening fails as well, at the moment of the swap. The job must report the
        // shortage and not fall back on the path, which now leads to "other/b".
        QTest::newRow("out of descriptors, renamed in place") << QString() << false << EMFILE << shortage;
        QTest::newRow("out of descriptors, moved") << "UseMoveFile" << true << EMFILE << shortage;
    }

    void folderSwappedForALinkIsNotEntered()
    {
        QFETCH(QString, handling);
        QFETCH(bool, otherDisk);
        QFETCH(int, error);
        QFETCH(QString, row);
        const Sandbox from;
        const Sandbox to(otherDisk ? Sandbox::Other : Sandbox::Usual);
        from.add({{"top/sub/b", "mine"}, {"other/b", "theirs"}});
        Changes changes;
        if (!handling.isEmpty())
            changes = {{handling, "True"}, {"DefaultTargetFolder", to.text()}};
        // The list is made while "sub" is still the real folder, so the job has something to hold
        // the folder against that it finds later.
        WorkingFileList list = JobRun::listOf(from, {"top/sub/b"});

        // Between the search and the job, someone who may write to "top" puts a link to a folder of theirs in the
        // place of "sub", just before the job opens it.
        Faults faults;
        bool swapped = false;
        faults.beforeAny = [&](std::string_view call, std::string_view path) {
            // Lets other calls pass and acts only once. The error is returned with the swap, and
            // is zero in the rows where the opening should succeed and meet the link.
            if (call != "openat" || path != "sub" || swapped)
                return 0;
            swapped = swapForLink(from.path("top/sub"), from.path("aside"), "../other");
            return error;
        };
        JobRun job;
        QCOMPARE(job.run(std::move(list), withNames({"x"}, changes)), {row});
        // Without the swap the rows would prove nothing about links.
        QVERIFY(swapped);
        // Both files are untouched: the item lies in "aside", where its folder was moved, and the
        // file of the same name behind the link still has its old name.
        const Tree after = {{"aside/", ""},        {"aside/b", "mine"}, {"other/", ""},
                            {"other/b", "theirs"}, {"top/", ""},        {"top/sub", "-> ../other"}};
        QCOMPARE(from.tree(), after);
        QCOMPARE(to.tree(), Tree());
        // Nothing was renamed, so there is nothing to take back and nothing to report, and the
        // tree stays the same.
        QCOMPARE(job.undo(), {""});
        QCOMPARE(from.tree(), after);
    }

    void listedFolderThatALinkTakesTheNewNameOfKeepsItsItemsOut_data()
    {
        QTest::addColumn<bool>("moves");
        QTest::newRow("renamed in place") << false;
        QTest::newRow("moved to another disk") << true;
    }

    void listedFolderThatALinkTakesTheNewNameOfKeepsItsItemsOut()
    {
        QFETCH(bool, moves);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add({{"top/a/b", "mine"}, {"other/b", "theirs"}});
        // The folder's new name lies in the target when it is moved, but beside the old one in
        // "top" when it is renamed in place.
        const Sandbox &landing = moves ? to : from;
        const QByteArray renamed = moves ? "new" : "top/new";

        // The folder goes first, and what it holds follows it. Then someone puts a link in the place of its new name.
        Faults faults;
        bool swapped = false;
        faults.beforeAny = [&](std::string_view call, std::string_view path) {
            // The first opening of "new" comes when the job turns to the item inside the folder,
            // after the folder itself was renamed. The link's target is a full path because the
            // link may lie in the other sandbox.
            if (call == "openat" && path == "new" && !swapped)
                swapped = swapForLink(landing.path(renamed), landing.path("aside"), from.path("other"));
            return 0;
        };
        const Changes changes = moves ? movingTo(to.text()) : Changes();
        // The folder's own row stays a success, since it was renamed before the swap. Only the
        // item inside is refused.
        QCOMPARE(JobRun().run(from, {"top/a", "top/a/b"}, withNames({"new", "y"}, changes)),
                 QStringList({"new", FolderReplaced}));
        QVERIFY(swapped);
        faults.beforeAny = {};
        // What "aside" and the link look like, with paths for whichever sandbox the folder landed
        // in.
        const Tree aside = {
            {"aside/", ""}, {"aside/b", "mine"}, {renamed, "-> " + QByteArray::fromStdString(from.path("other"))}};
        Tree after = {{"other/", ""}, {"other/b", "theirs"}, {"top/", ""}};
        if (!moves)
            after.insert(aside);
        QCOMPARE(from.tree(), after);
        QCOMPARE(to.tree(), moves ? aside : Tree());
    }

    void jobShortOfDescriptorsFollowsNoLinkEither()
    {
        const Sandbox folder;
        Tree files = {{"top/sub/b", "mine"}, {"other/b", "theirs"}};
        QByteArrayList items;
        QStringList rows;
        // More folders than the job keeps open, so that it has to let some go before it comes to "sub".
        for (int index = 1; index <= 12; ++index) {
            const QByteArray name = QByteArray::number(index).rightJustified(2, '0');
            items.append("top/a" + name + "/a" + name);
            // The content is the new name that the file will get: "top/a01/a01" holds "01", which
            // is also its row.
            files[items.back()] = name;
            rows.append(name);
        }
        items.append("top/sub/b");
        rows.append(FolderReplaced);
        folder.add(files);
        WorkingFileList list = JobRun::listOf(folder, items);
        // The swap comes after the listing and before the run, so the job can notice it only by
        // comparing the folder with what the list knows.
        QVERIFY(swapForLink(folder.path("top/sub"), folder.path("aside"), "../other"));

        rlimit limit = {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const auto restore = qScopeGuard([former = limit] { ::setrlimit(RLIMIT_NOFILE, &former); });
        limit.rlim_cur = 40; // The job then keeps ten folders open.
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        // The twelve items in the other folders are renamed as usual. The last would have become
        // "13", but the folder that it was listed in is no longer at that path.
        QCOMPARE(JobRun().run(std::move(list), factorySettings()), rows);
        // Both files are read under their old names, which shows that neither was renamed.
        QCOMPARE(folder.read("other/b"), "theirs");
        QCOMPARE(folder.read("aside/b"), "mine");
    }

    void strangersAreReplacedOnlyWhenTheUserSaysSo()
    {
        const Sandbox folder;
        folder.add(filesNamed({"a", "b", "c/", "d", "e", "w", "x", "y", "z"}));
        JobRun job;
        // Used up in the order of the questions: "w" is skipped, "x" and "y" are replaced, and at
        // "z" the job stops. "e" is not reached, although its new name is free.
        job.answers = {ReplaceAnswer::Skip, ReplaceAnswer::Replace, ReplaceAnswer::Replace, ReplaceAnswer::Stop};
        // The row that was stopped and the one after it stay empty, as nothing happened to them.
        // The third row puts a folder in the place of a file, which is allowed once the user has
        // agreed.
        QCOMPARE(job.run(folder, {"a", "b", "c", "d", "e"}, withNames({"w", "x", "y", "z", "free"})),
                 QStringList({"Not renamed: skipped", "x", "y", "", ""}));
        QCOMPARE(job.asked, QStringList({"w", "x", "y", "z"}));
        QCOMPARE(folder.tree(),
                 Tree({{"a", "a"}, {"d", "d"}, {"e", "e"}, {"w", "w"}, {"x", "b"}, {"y/", ""}, {"z", "z"}}));
        // The skipped row counts as reached, and the row at which the user stopped does not.
        QCOMPARE(job.journal.rowsReached, 3);
    }

    void replacedFileThatStaysIsToldWhereItIs()
    {
        const Sandbox folder;
        folder.add(filesNamed({"c/", "x"}));
        Faults faults;
        // The folder takes the file's place, and neither deleting the file nor giving it back its name succeeds.
        faults.before = [failed = false](auto call, auto path) mutable {
            // By now the two have changed places, so the file to be deleted goes by the folder's
            // old name, "c". Its failure arms the next line, which keeps the places from being
            // changed back.
            if (call == "unlinkat" && path == "c")
                return failed = true, EPERM;
            return call == "renameat2" && failed ? EIO : 0;
        };
        JobRun job;
        job.answers = {ReplaceAnswer::Replace};
        // The folder was renamed, so the row does not say "Not renamed"; it tells where the file
        // that should have gone still lies.
        QCOMPARE(job.run(folder, {"c"}, withNames({"x"})),
                 {"Replaced file kept under the old name (no permission): x"});
        faults.before = {};
        const Tree after = {{"x/", ""}, {"c", "x"}};
        QCOMPARE(folder.tree(), after);
        // The file left under "c" is in the way of the folder. Undo must not remove it to make
        // room.
        QCOMPARE(job.undo(), {"Not undone: the name is taken"});
        QCOMPARE(folder.tree(), after);
    }

    void itemLeftUnderBothNamesIsNotCalledUnrenamed()
    {
        const Sandbox folder;
        folder.add(filesNamed({"a"}));
        Faults faults;
        faults.lacksRenameFlags = true;
        // The new name is claimed with a second link, and then neither name lets go.
        faults.before = [](auto call, auto) { return call == "unlinkat" ? EPERM : 0; };
        QCOMPARE(JobRun().run(folder, {"a"}, withNames({"b"})),
                 {"Not renamed: it has the new name as well as the old one"});
        // Both names lead to the same file, so nothing is lost, but saying only that it was not
        // renamed would hide the second name.
        QCOMPARE(folder.tree(), Tree({{"a", "a"}, {"b", "a"}}));
    }

    void nameThatAppearsAtTheLastMomentSurvives()
    {
        for (int fileSystem = 0; fileSystem < 3; ++fileSystem) {
            const Sandbox folder;
            folder.add(filesNamed({"a", "to/"}));
            Faults faults;
            faults.lacksRenameFlags = fileSystem > 0;
            faults.lacksHardLinks = fileSystem > 1;
            faults.before = [&](auto call, auto path) {
                // "x" is the final name, so the stranger appears after any check the job made
                // before and just ahead of the call that gives the copy its name. That call must
                // not replace what is there, whichever way of claiming a name the file system
                // offers.
                if (call == "renameat2" && path == "x")
                    folder.add({{"to/x", "stranger"}});
                return 0;
            };
            QCOMPARE(JobRun().run(folder, {"a"}, withNames({"x"}, copyingTo(folder.text("to")))),
                     {"Not renamed: skipped"});
            // The stranger keeps its content, and no temporary copy stays behind in "to".
            QCOMPARE(folder.tree(), Tree({{"a", "a"}, {"to/", ""}, {"to/x", "stranger"}}));
        }
    }

    void worksWhereCaseIsIgnored()
    {
        const Sandbox folder;
        const QByteArrayList files = {"a", "b", "c", "d", "e", "f", "g"};
        folder.add(filesNamed(files));
        Faults faults;
        faults.ignoresCase = true;

        JobRun job;
        // "A" is the item's own name in other letters and no conflict. "C" and "B" are a swap in
        // spite of the case, and "E" is free once "e" has become "x". "X" then collides with "x",
        // and "a" with the new "A".
        QCOMPARE(job.run(folder, files, withNames({"A", "C", "B", "E", "x", "X", "a"})),
                 QStringList({"A", "C", "B", "E", "x", Taken, Taken}));
        QCOMPARE(job.asked, QStringList());
        QCOMPARE(folder.tree(),
                 Tree({{"A", "a"}, {"C", "b"}, {"B", "c"}, {"E", "d"}, {"x", "e"}, {"f", "f"}, {"g", "g"}}));
        QVERIFY(allUndone(job.undo()));
        QCOMPARE(folder.tree(), filesNamed(files));
    }

    void hardLinksAreTwoItems()
    {
        const Sandbox folder;
        folder.add(filesNamed({"a"}));
        // Both names have the same inode here. A test that compares only inodes would take "A" for
        // the same entry under another case, as on a file system that ignores it, and would ask
        // nothing.
        std::filesystem::create_hard_link(folder.path("a"), folder.path("A"));
        JobRun job;
        job.answers = {ReplaceAnswer::Replace};
        QCOMPARE(job.run(folder, {"a"}, withNames({"A"})), {"A"});
        QCOMPARE(job.asked, {"A"});
        // One name has to be left. A plain rename() between two links to the same file succeeds
        // without doing anything, so it would leave both.
        QCOMPARE(folder.tree(), Tree({{"A", "a"}}));
    }

    void randomNamesAreDrawnAgainUntilTheJobGivesUp()
    {
        const Sandbox folder;
        folder.add(filesNamed({"a", "b", "1a", "1b", "2b"}));
        int draws = 0;
        // Gives the lowest number and the next one in turn: 1, 2, 1, 2. For "a" the first draw,
        // "1a", is taken and the second, "2a", is free. For "b" both "1b" and "2b" are taken, and
        // repeating the draws can't help.
        setRandomSource([&](int low, int) { return low + draws++ % 2; });
        const auto restore = qScopeGuard([] { setRandomSource({}); });

        JobRun job;
        QCOMPARE(job.run(folder, {"a", "b"}, factorySettings({{"RenameMenuIDX", "5"}, {"RandomRangeO_", "2"}})),
                 QStringList({"2a", "Not renamed: no free random name"}));
        // A drawn name that is taken leads to another draw, not to a question about replacing the
        // file.
        QCOMPARE(job.asked, QStringList());
    }

    void transfersKeepEverything_data()
    {
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("otherDisk");
        QTest::newRow("copy") << true << false;
        QTest::newRow("copy to another disk") << true << true;
        QTest::newRow("move") << false << false;
        QTest::newRow("move to another disk") << false << true;
    }

    void transfersKeepEverything()
    {
        QFETCH(bool, copies);
        QFETCH(bool, otherDisk);
        const Sandbox from;
        const Sandbox to(otherDisk ? Sandbox::Other : Sandbox::Usual);
        const QByteArray large(700'000, 'x');
        // Besides the large file there is a name that is not UTF-8, an empty file, a pipe, which
        // must be made anew and not read, and a link, which must stay a link. Since "b/locked"
        // loses its write permission below, its copy has to be filled before it gets that mode,
        // and a move has to empty the original in spite of it.
        const Tree before = {{"a\xff.jpg", large}, {"b/", ""},      {"b/locked/", ""},
                             {"b/locked/f", ""},   {"b/pipe", "|"}, {"c", "-> b"}};
        from.add(before);
        ::chmod(from.path("a\xff.jpg").c_str(), 0640);
        ::chmod(from.path("b/locked").c_str(), 0555);
        QVERIFY(!setModificationTime({from.path("a\xff.jpg")}, {1000, 5}));
        // Adding entries changes a folder's date, so this one is set last. The job faces the same
        // order: the copy's date lasts only if it is set after the folder is filled.
        QVERIFY(!setModificationTime({from.path("b")}, {2000, 0}));

        JobRun job;
        // What a job that was killed left there.
        job.config.add({{".TempFolder/.tobrindel-000000000left/over", "x"},
                        {".TempFolder/.tobrindel-000000000link", "-> " + from.text().toUtf8()}});
        QCOMPARE(job.run(from, {"a\xff.jpg", "b", "c"},
                         factorySettings(copies ? copyingTo(to.text()) : movingTo(to.text()))),
                 QStringList({"01.jpg", "02", "03"}));
        QCOMPARE(to.tree(), Tree({{"01.jpg", large},
                                  {"02/", ""},
                                  {"02/locked/", ""},
                                  {"02/locked/f", ""},
                                  {"02/pipe", "|"},
                                  {"03", "-> b"}}));
        // For a copy this also shows that the leftover link into this sandbox was removed as a
        // link, without touching what it leads to.
        QCOMPARE(from.tree(), copies ? before : Tree());
        // Only the empty work folder is left: both leftovers are gone, and so is whatever the job
        // put there itself.
        QCOMPARE(job.config.tree(), filesNamed({".TempFolder/"}));
        QCOMPARE(statusAt(to.path("01.jpg")).st_mode & ALLPERMS, 0640u);
        QCOMPARE(statusAt(to.path("02/locked")).st_mode & ALLPERMS, 0555u);
        QCOMPARE(statusAt(to.path("01.jpg")).st_mtim.tv_sec, 1000);
        QCOMPARE(statusAt(to.path("02")).st_mtim.tv_sec, 2000);

        QVERIFY(allUndone(job.undo()));
        QCOMPARE(from.tree(), before);
        QCOMPARE(to.tree(), Tree());
    }

    void defaultFolderThatIsNoPathMakesNoOrder()
    {
        const Path workFolder = "/nowhere/.TempFolder";
        const QString notice = "FOLDER does NOT exist more!\nPlease set a NEW Default Folder!";
        // None of the three is a full path: a notice in the place of a folder, a relative path and
        // an empty setting. Copying and moving both need a target, so no order is made.
        for (const QString &text : {notice, QString("relative/folder"), QString()}) {
            for (const Changes &changes : {copyingTo(text), movingTo(text)})
                QCOMPARE(JobOrder::make({}, factorySettings(changes), workFolder).error(),
                         std::errc::no_such_file_or_directory);
        }
        // So a preset whose folder has gone is loaded, and renames in place.
        const auto inPlace = JobOrder::make({}, factorySettings({{"DefaultTargetFolder", notice}}), workFolder);
        // Without copying or moving, the target folder is not used, and the same notice does no
        // harm.
        QVERIFY(inPlace && inPlace->handling == JobOrder::InPlace);
    }

    void itemsThatTheUserKeepsInTheWorkFolderStay()
    {
        JobRun job;
        const QByteArray kept = ".tobrindel-000000000kept"; // named as a job would name it, but listed
        // These resemble a job's temporary names but lack the exact form: the part after the
        // prefix is too short, or the prefix is not at the front. They are not listed, so only the
        // form of their names protects them.
        const Tree users = {{".TempFolder/.tobrindel-spare", "spare"},
                            {".TempFolder/.tobrindel-photos/p", "photo"},
                            {".TempFolder/taken.tobrindel-x", "taken"}};
        job.config.add(users);
        job.config.add({{".TempFolder/photo", "only copy"},
                        {".TempFolder/.tobrindel-x", "listed"},
                        {".TempFolder/" + kept + "/inner", "listed too"},
                        {".TempFolder/.tobrindel-000000000left/over", "left over"}});
        // Rows and names go by the sorted list, not by the order given here. ".tobrindel-x" comes
        // first and keeps its name as an extension, so it would become "taken.tobrindel-x", which
        // exists, and is skipped. "inner" is to keep its name, and "photo" becomes "renamed".
        QCOMPARE(job.run(job.config,
                         {".TempFolder/" + kept + "/inner", ".TempFolder/.tobrindel-x", ".TempFolder/photo"},
                         withNames({"taken", "inner", "renamed"})),
                 QStringList({"Not renamed: skipped", "inner", "renamed"}));
        Tree expected = users;
        expected.insert({{".TempFolder/", ""},
                         {".TempFolder/.tobrindel-photos/", ""},
                         {".TempFolder/renamed", "only copy"},
                         {".TempFolder/.tobrindel-x", "listed"},
                         {".TempFolder/" + kept + "/", ""},
                         {".TempFolder/" + kept + "/inner", "listed too"}});
        // The folder of the exact form stays because an item inside it is listed, while the
        // similar one with "left over" is gone.
        QCOMPARE(job.config.tree(), expected);
        QVERIFY(allUndone(job.undo()));
        QCOMPARE(job.config.read(".TempFolder/photo"), "only copy");

        // A copy goes through the work folder, and takes nothing of the user's away with it. Unlisted now, the item
        // of the form that jobs make counts as left over.
        const Sandbox folder;
        folder.add(filesNamed({"a"}));
        QCOMPARE(job.run(folder, {"a"}, factorySettings(copyingTo(job.config.text()))), {"01"});
        // The undo has turned "renamed" back into "photo". The folder and its "inner" are dropped
        // from the expected tree because this job does not list them.
        expected.removeIf(
            [&](auto entry) { return entry.key() == ".TempFolder/renamed" || entry.key().contains(kept); });
        expected.insert({{".TempFolder/photo", "only copy"}, {"01", "a"}});
        QCOMPARE(job.config.tree(), expected);
    }

    void newNameOfTheFormOfOurLeftOversIsRefused()
    {
        JobRun job;
        const Tree items = {{".TempFolder/a", "a"}, {".TempFolder/b", "b"}, {".TempFolder/c", "c"}};
        job.config.add(items);
        // Only the exact form is refused: 13 digits or small letters after the prefix.
        QCOMPARE(
            job.run(job.config, {".TempFolder/a", ".TempFolder/b", ".TempFolder/c"},
                    withNames({".tobrindel-0123456789abc", ".tobrindel-0123456789ab", ".tobrindel-0123456789ABC"})),
            QStringList({"Not renamed: the name is kept for Tobrindel's own temporary items", ".tobrindel-0123456789ab",
                         ".tobrindel-0123456789ABC"}));
        // The next job's sweep finds nothing of the user's to take.
        const Sandbox folder;
        folder.add(filesNamed({"d"}));
        // The same JobRun means the same work folder, so this second job sweeps where the first
        // one renamed.
        QCOMPARE(job.run(folder, {"d"}, factorySettings()), {"01"});
        QCOMPARE(job.config.tree(), Tree({{".TempFolder/", ""},
                                          {".TempFolder/a", "a"},
                                          {".TempFolder/.tobrindel-0123456789ab", "b"},
                                          {".TempFolder/.tobrindel-0123456789ABC", "c"}}));
    }

    void itemListedThroughAnotherMountOfTheWorkFolderStays()
    {
        JobRun job;
        const QByteArray item = ".tobrindel-0123456789abc";
        const QByteArray holder = ".tobrindel-0123456789abd";
        job.config.add({{".TempFolder/" + item, "mine"},
                        {".TempFolder/" + holder + "/inner", "mine too"},
                        {".TempFolder/.tobrindel-0123456789abe", "left over"}});
        // Declared before the guard, so the guard unmounts before the sandbox is taken down.
        const Sandbox view;
        // The mount shows the work folder under a second path. The listed items have the names of
        // leftovers, and comparing paths alone would not show that they are what the job finds in
        // its work folder.
        if (::mount(job.config.path(".TempFolder").c_str(), view.path().c_str(), nullptr, MS_BIND, nullptr) != 0)
            QSKIP("Only the superuser can show a folder at a second place");
        const auto unmount = qScopeGuard([&] { ::umount(view.path().c_str()); });

        // The names keep what looks like an extension.
        QCOMPARE(job.run(view, {item, holder + "/inner"}, withNames({"a", "b"})), QStringList({"a" + item, "b"}));
        // Only the leftover that is not listed is gone. The holder stays because of the item
        // inside it.
        QCOMPARE(job.config.tree(), Tree({{".TempFolder/", ""},
                                          {".TempFolder/a" + item, "mine"},
                                          {".TempFolder/" + holder + "/", ""},
                                          {".TempFolder/" + holder + "/b", "mine too"}}));
    }

    void folderListedWithWhatItHoldsLosesNothing_data()
    {
        QTest::addColumn<QString>("handling");
        QTest::addColumn<bool>("otherDisk");
        QTest::addColumn<Tree>("result"); // of both sandboxes, with the second one's paths under "to/"
        const QByteArray to = "to/";
        QTest::newRow("in place") << "" << false << Tree({{"x/", ""}, {"x/z", "f"}, {"x/w", "g"}, {"y", "e"}});
        for (const QString handling : {"UseCopyFile", "UseMoveFile"}) {
            // The folder and the two files in it are separate rows, so each file goes to the
            // target under its own new name. In a move that leaves the folder empty, as "x/"; a
            // copy of the folder still has "f" and "g" in it as well.
            Tree result = {{to + "x/", ""}, {to + "y", "e"}, {to + "z", "f"}, {to + "w", "g"}};
            if (handling == "UseCopyFile")
                result.insert(
                    {{to + "x/f", "f"}, {to + "x/g", "g"}, {"d/", ""}, {"d/f", "f"}, {"d/g", "g"}, {"e", "e"}});
            for (const bool otherDisk : {false, true})
                QTest::addRow("%s%s", qPrintable(handling), otherDisk ? " to another disk" : "")
                    << handling << otherDisk << result;
        }
    }

    void folderListedWithWhatItHoldsLosesNothing()
    {
        QFETCH(QString, handling);
        QFETCH(bool, otherDisk);
        QFETCH(Tree, result);
        const Sandbox from;
        const Sandbox to(otherDisk ? Sandbox::Other : Sandbox::Usual);
        const Tree before = {{"d/", ""}, {"d/f", "f"}, {"d/g", "g"}, {"e", "e"}};
        from.add(before);
        Changes changes;
        if (!handling.isEmpty())
            changes = {{handling, "True"}, {"DefaultTargetFolder", to.text()}};

        JobRun job;
        // Sorted by name the items are "d", "e", "f" and "g", whatever order they are given in. So
        // "e" becomes "y", and the files from the folder become "z" and "w".
        QCOMPARE(job.run(from, {"d", "d/f", "e", "d/g"}, withNames({"x", "y", "z", "w"}, changes)),
                 QStringList({"x", "y", "z", "w"}));
        Tree both = from.tree();
        // Puts both trees into one, so that a single comparison covers what left the source and
        // what reached the target.
        for (const auto [path, content] : to.tree().asKeyValueRange())
            both["to/" + path] = content;
        QCOMPARE(both, result);
        QVERIFY(allUndone(job.undo()));
        QCOMPARE(from.tree(), before);
        QCOMPARE(to.tree(), Tree());
    }

    void copyOntoItsSourceOrIntoItselfFails()
    {
        const Sandbox folder;
        const Tree before = filesNamed({"in/", "in/a", "in/b"});
        folder.add(before);
        JobRun job;
        // The first copy would land on its own source, the second on a file that is listed, and
        // the third inside the folder being copied, where it would have to contain itself.
        QCOMPARE(job.run(folder, {"in/a", "in/b", "in"}, withNames({"a", "a", "x"}, copyingTo(folder.text("in")))),
                 QStringList({Taken, Taken, "Not renamed: a folder can't go into itself"}));
        QCOMPARE(folder.tree(), before);

        const Path workFolder = job.config.path(".TempFolder");
        // The folder that holds the work folder may be a target; the work folder itself may not,
        // and neither may a plain file.
        QVERIFY(isUsableTarget(job.config.path(), workFolder));
        QVERIFY(!isUsableTarget(workFolder, workFolder));
        QVERIFY(!isUsableTarget(folder.path("in/a"), workFolder));
    }

    void nameTooLongForTheOtherDiskIsFoundBeforeCopying()
    {
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add(filesNamed({"a"}));
        Faults faults;
        int writes = 0;
        faults.before = [&](auto call, auto) {
            // The comparison counts as 1 for a write and as 0 for any other call.
            writes += call == "write";
            return 0;
        };
        for (const Changes &changes : {copyingTo(to.text()), movingTo(to.text())}) {
            // The sign takes three bytes in UTF-8, so 100 of them make 300, over the usual limit
            // of 255 bytes, although a count of characters would let them pass.
            QCOMPARE(JobRun().run(from, {"a"}, withNames({QString(100, u'€')}, changes)),
                     {"Not renamed: the name is too long"});
        }
        QCOMPARE(writes, 0);
        QCOMPARE(from.tree(), filesNamed({"a"}));
        QCOMPARE(to.tree(), Tree());
    }

    void folderReachedThroughAnotherMountIsNotCopiedIntoItself()
    {
        const Sandbox folder;
        const Sandbox view;
        const Tree before = filesNamed({"d/", "d/in/"});
        folder.add(before);
        if (::mount(folder.path("d/in").c_str(), view.path().c_str(), nullptr, MS_BIND, nullptr) != 0)
            QSKIP("Only the superuser can show a folder at a second place");
        // Declared after the sandbox that it unmounts, so it runs first.
        const auto unmount = qScopeGuard([&] { ::umount(view.path().c_str()); });

        // The target's path shows nothing of "d", so only the identity of the folders can tell
        // that it lies inside. Otherwise the copy would keep finding itself among what it has to
        // copy, and a move would delete its own target.
        for (const Changes &changes : {copyingTo(view.text()), movingTo(view.text())}) {
            QCOMPARE(JobRun().run(folder, {"d"}, factorySettings(changes)),
                     {"Not renamed: a folder can't go into itself"});
            QCOMPARE(folder.tree(), before);
        }
    }

    void failedMoveToAnotherDiskLeavesTheSource_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full") << QByteArray("write") << ENOSPC << "the disk is full";
        QTest::newRow("not on disk") << QByteArray("fsync") << EIO << "input/output error";
        QTest::newRow("source is locked") << QByteArray("unlinkat") << EPERM << "no permission";
    }

    void failedMoveToAnotherDiskLeavesTheSource()
    {
        QFETCH(QByteArray, call);
        QFETCH(int, error);
        QFETCH(QString, reason);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add(filesNamed({"a"}));
        Faults faults;
        faults.before = [&](auto made, auto path) {
            // Writing and syncing work on an open file and come without a path. The removal comes
            // with one, and only that of the source "a" fails, so the copy in the target can still
            // be cleaned away.
            return made == call.data() && (path.empty() || path == "a") ? error : 0;
        };
        QCOMPARE(JobRun().run(from, {"a"}, factorySettings(movingTo(to.text()))), {"Not renamed: " + reason});
        QCOMPARE(from.tree(), filesNamed({"a"}));
        // Whichever step fails, the finished or half-finished copy is taken back, so the item is
        // not left on both disks.
        QCOMPARE(to.tree(), Tree());
    }

    void folderThatCanBeRemovedOnlyInPartSaysSo()
    {
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        const Tree before = filesNamed({"d/", "d/a", "d/b"});
        from.add(before);
        Faults faults;
        // Only "b" resists. "a" is already deleted by then or can still be, so the source can no
        // longer be left whole.
        faults.before = [](auto call, auto path) { return call == "unlinkat" && path == "b" ? EPERM : 0; };
        JobRun job;
        // The copy in the target is complete and stands. The row gives its name and adds that the
        // source is not fully gone.
        QCOMPARE(job.run(from, {"d"}, factorySettings(movingTo(to.text()))),
                 {"Source only partly removed (no permission): 01"});
        QCOMPARE(to.tree(), Tree({{"01/", ""}, {"01/a", "d/a"}, {"01/b", "d/b"}}));
        const Tree remains = from.tree();
        // The remains lie under a temporary name that begins with a dot, which sorts before the
        // rest. The key ends with a slash, as folders do in a tree, so the file's key below can be
        // joined to it directly.
        const QByteArray hidden = remains.firstKey();
        QVERIFY2(hidden.startsWith(".tobrindel-"), hidden.data());
        QCOMPARE(remains, Tree({{hidden, ""}, {hidden + "b", "d/b"}}));

        faults.before = {};
        QVERIFY(allUndone(job.undo()));
        // The undo brings the whole folder back from the target, and leaves the remains beside it
        // as they are.
        Tree restored = before;
        restored.insert(remains);
        QCOMPARE(from.tree(), restored);
    }

    // What Undo could not delete in the default folder stays there, under the name that the row tells.
    void undoThatLeavesSomethingBehindSaysWhere_data()
    {
        QTest::addColumn<bool>("copies");
        QTest::addColumn<QByteArray>("call");    // that fails in the undo
        QTest::addColumn<QByteArray>("refused"); // for the names that begin so
        QTest::addColumn<bool>("visibleNameRefused");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("kept"); // the form of the name told
        QTest::addColumn<Tree>("left");    // with "K" for that name
        const QString partly = "Undone, but partly left in the default folder as ";
        const QString visible = "Tobrindel-[0-9a-z]{13}-01";
        // "a" could be deleted and "b" could not, so the folder is left with "b" alone.
        const Tree folderLeft = {{"K/", ""}, {"K/b", "d/b"}};
        // Neither the folder nor its copy back can be put out of sight to be deleted.
        QTest::newRow("moved back, not deleted") << false << QByteArray("renameat2") << QByteArray(".tobrindel-")
                                                 << false << "Undone, but also left in the default folder as "
                                                 << "01" << Tree({{"K/", ""}, {"K/a", "d/a"}, {"K/b", "d/b"}});
        // The half-deleted folder is given a name without a leading dot, so that the user can find
        // it. It is made of the prefix, 13 characters and the old name "01".
        QTest::newRow("moved back, deleted in part")
            << false << QByteArray("unlinkat") << QByteArray("b") << false << partly << visible << folderLeft;
        QTest::newRow("copy deleted in part")
            << true << QByteArray("unlinkat") << QByteArray("b") << false << partly << visible << folderLeft;
        // If even the visible name can't be given, the hidden one stays, and the row has to tell
        // that one.
        QTest::newRow("copy deleted in part, no visible name")
            << true << QByteArray("unlinkat") << QByteArray("b") << true << partly << "\\.tobrindel-[0-9a-z]{13}"
            << folderLeft;
    }

    void undoThatLeavesSomethingBehindSaysWhere()
    {
        QFETCH(bool, copies);
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, refused);
        QFETCH(bool, visibleNameRefused);
        QFETCH(QString, lead);
        QFETCH(QString, kept);
        QFETCH(Tree, left);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        const Tree before = filesNamed({"d/", "d/a", "d/b"});
        from.add(before);
        JobRun job;
        // The job itself runs without faults; they are set up afterwards, so only the undo meets
        // them.
        QCOMPARE(job.run(from, {"d"}, factorySettings(copies ? copyingTo(to.text()) : movingTo(to.text()))), {"01"});

        Faults faults;
        faults.before = [&](auto made, auto path) {
            // The start of the name tells the two kinds of rename apart: a capital letter for the
            // visible name, and a dot for the temporary one.
            const bool namesVisibly = made == "renameat2" && path.starts_with("Tobrindel-");
            return (made == call.data() && path.starts_with(refused.data())) || (visibleNameRefused && namesVisibly)
                       ? EPERM
                       : 0;
        };
        // Gives an empty text if there is no row, which then fails the match below with a message.
        const QString row = job.undo().value(0);
        faults.before = {};
        // The lead is fixed text and is escaped, while the name is a pattern, since its 13
        // characters differ from run to run. Its brackets capture the name that the row tells.
        const QRegularExpression form(QRegularExpression::escape(lead) + "(" + kept + ") \\(no permission\\): d");
        const QRegularExpressionMatch match = form.match(row);
        QVERIFY2(match.hasMatch(), qPrintable(row));
        const QByteArray name = match.captured(1).toUtf8();
        Tree expected;
        for (const auto [path, content] : left.asKeyValueRange())
            expected[name + path.sliced(1)] = content;
        QCOMPARE(to.tree(), expected);
        // Holds for moves and copies alike: whatever stays behind in the target, the source is
        // whole.
        QCOMPARE(from.tree(), before);
    }

    void folderThatChangesWhileItIsCopiedFails()
    {
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add(filesNamed({"folder/a"}));
        Faults faults;
        faults.before = [&](auto call, auto) {
            // By the time of a sync, data has already been copied. A file that appears in the
            // source now may be missing from the copy, and removing the source would destroy it.
            if (call == "fsync")
                from.add({{"folder/new", "precious"}});
            return 0;
        };
        QCOMPARE(JobRun().run(from, {"folder"}, factorySettings(movingTo(to.text()))),
                 {"Not renamed: it changed while it was copied"});
        QCOMPARE(from.read("folder/new"), "precious");
        QCOMPARE(to.tree(), Tree());

        // Whichever file is copied first, the other one goes meanwhile.
        from.add(filesNamed({"folder/b"}));
        faults.before = [&](auto call, auto) {
            // The file being copied is still readable through its open descriptor, so its loss
            // alone might not be noticed. The other one is missing when its turn comes.
            if (call == "write") {
                ::unlink(from.path("folder/a").c_str());
                ::unlink(from.path("folder/b").c_str());
            }
            return 0;
        };
        QCOMPARE(JobRun().run(from, {"folder"}, factorySettings(copyingTo(to.text()))),
                 {"Not renamed: it changed while it was copied"});
        QCOMPARE(to.tree(), Tree());
    }

    void extendedAttributesGoAlongOrTheRowSaysSo_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QByteArray>("tag");
        // The reading fails once because the size has changed. It has to be tried again, and the
        // tag arrives whole.
        QTest::newRow("grows while it is read") << QByteArray("fgetxattr") << ERANGE << "01" << QByteArray("blue");
        // A target that has no such attributes is no fault of the copy, so the row is the plain
        // name although the tag is lost. An error in writing it, as in the next row, is told.
        QTest::newRow("not held by the target") << QByteArray("fsetxattr") << EOPNOTSUPP << "01" << QByteArray();
        QTest::newRow("not written") << QByteArray("fsetxattr") << EIO
                                     << "Attributes not all copied (input/output error): 01" << QByteArray();
    }

    void extendedAttributesGoAlongOrTheRowSaysSo()
    {
        QFETCH(QByteArray, call);
        QFETCH(int, error);
        QFETCH(QString, row);
        QFETCH(QByteArray, tag);
        const Sandbox from;
        const Sandbox to;
        from.add(filesNamed({"a"}));
        QCOMPARE(::setxattr(from.path("a").c_str(), "user.tag", "blue", 4, 0), 0);
        Faults faults;
        // Only once, as when an attribute grows between the question for its size and the reading.
        faults.beforeAny = [&, calls = 0](auto made, auto) mutable {
            // Only calls of the chosen kind are counted. Reading an attribute takes two, one for
            // the size and one for the value, so there the second fails; for writing it is the
            // first.
            return made == call.data() && ++calls == (call == "fgetxattr" ? 2 : 1) ? error : 0;
        };
        QCOMPARE(JobRun().run(from, {"a"}, factorySettings(copyingTo(to.text()))), {row});
        faults.beforeAny = {};
        QCOMPARE(to.read("01"), "a");
        std::array<char, 16> value = {};
        const ssize_t size = ::getxattr(to.path("01").c_str(), "user.tag", value.data(), value.size());
        // A missing attribute gives -1, which is raised to zero so that the text comes out empty
        // and not with a negative length.
        QCOMPARE(QByteArray(value.data(), std::max<ssize_t>(size, 0)), tag);
        // Tells an attribute that is missing from one that is there but empty.
        QCOMPARE(size < 0, tag.isEmpty());
    }

    void undoNeverDestroysAnything()
    {
        const Sandbox from;
        const Sandbox to;
        from.add(filesNamed({"a", "b", "c", "d"}));
        JobRun copying;
        copying.run(from, {"a", "b", "c", "d"}, factorySettings(copyingTo(to.text())));
        // The four copies end up in four states: the first is edited, the source of the second is
        // deleted, the source of the third is rewritten, and the fourth is left alone. Only the
        // fourth can be deleted without losing anything.
        to.add({{"01", "edited"}});
        ::unlink(from.path("b").c_str());
        from.add({{"c", "another photo"}});
        QCOMPARE(copying.undo(),
                 QStringList({"Not undone: the copy has changed", "Not undone: the copy's source is gone",
                              "Not undone: the copy's source has changed", ""}));
        // "04" is gone, as its source "d" still holds the same. The other copies are kept because
        // each may be the only one of its content.
        QCOMPARE(to.tree(), Tree({{"01", "edited"}, {"02", "b"}, {"03", "c"}}));

        // A second JobRun, so that its undo concerns only these two renames and not the copies
        // before.
        JobRun renaming;
        renaming.run(to, {"02", "03"}, withNames({"x", "y"}));
        to.add({{"02", "newcomer"}});
        // One row that can't go back does not stop the other: "x" stays because a newcomer has its
        // old name, while "y" becomes "03" again.
        QCOMPARE(renaming.undo(), QStringList({"Not undone: the name is taken", ""}));
        QCOMPARE(to.tree(), Tree({{"01", "edited"}, {"02", "newcomer"}, {"x", "b"}, {"03", "c"}}));
    }

    // A mount that keeps attributes for a while tells the change time that a rename gave a copy only later. A copy
    // may be undone once that has come; a move back copies the item meanwhile.
    void undoWorksWhereTheChangeTimeIsReportedLate_data()
    {
        QTest::addColumn<bool>("copies");
        QTest::newRow("copy, undone a while later") << true;
        QTest::newRow("move to another disk, undone at once") << false;
    }

    void undoWorksWhereTheChangeTimeIsReportedLate()
    {
        QFETCH(bool, copies);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add(FolderAndFile);
        Faults faults;
        faults.reportsChangeTimeLate = true;

        JobRun job;
        QCOMPARE(job.run(from, {"d", "e"}, factorySettings(copies ? copyingTo(to.text()) : movingTo(to.text()))),
                 FolderAndFileRows);
        // For the copy the new change time comes before the undo starts. For the move it comes
        // with a write, in the middle of copying the item back, and must not be taken for an edit
        // that would make the undo fail.
        if (copies)
            faults.expireAttributes();
        else
            faults.before = [&](auto call, auto) { return call == "write" ? (faults.expireAttributes(), 0) : 0; };
        QCOMPARE(job.undo(), QStringList({"", ""}));
        QCOMPARE(from.tree(), FolderAndFile);
        QCOMPARE(to.tree(), Tree());
    }

    void transfersAndUndoWorkWhereTheFileSystemCanNotBeAskedItself_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("copies");
        for (const auto &[name, error] : {std::pair("not implemented", ENOSYS), {"not permitted", EPERM}}) {
            QTest::addRow("copy, statx %s", name) << error << true;
            QTest::addRow("move to another disk, statx %s", name) << error << false;
        }
    }

    // Sandboxes refuse the call that asks the file system past its cache of attributes, in either way.
    void transfersAndUndoWorkWhereTheFileSystemCanNotBeAskedItself()
    {
        QFETCH(int, error);
        QFETCH(bool, copies);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add(FolderAndFile);
        Faults faults;
        // Stays in force for the job and the undo, so both have to manage with the attributes that
        // the file system reports by itself.
        faults.fail("statx", error);

        JobRun job;
        QCOMPARE(job.run(from, {"d", "e"}, factorySettings(copies ? copyingTo(to.text()) : movingTo(to.text()))),
                 FolderAndFileRows);
        QCOMPARE(to.tree(), Tree({{"01/", ""}, {"01/f", "inner"}, {"02", "photo"}}));
        QCOMPARE(from.tree(), copies ? FolderAndFile : Tree());
        // The undo of a copy still has to tell that neither side has changed, and that of a move
        // to another disk has to copy the items back.
        QCOMPARE(job.undo(), QStringList({"", ""}));
        QCOMPARE(from.tree(), FolderAndFile);
        QCOMPARE(to.tree(), Tree());
    }

    // Shares the table of the test with simulated attributes, so both run the same two cases and
    // use the same column.
    void undoWorksOnAFuseMount_data() { undoWorksWhereTheChangeTimeIsReportedLate_data(); }

    void undoWorksOnAFuseMount()
    {
        QFETCH(bool, copies);
        if (::geteuid() != 0)
            QSKIP("Only the superuser can mount a FUSE file system here");
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            QSKIP("There is no /dev/fuse to mount a FUSE file system with");
        if (QStandardPaths::findExecutable("bindfs").isEmpty())
            QSKIP("bindfs, which mounts a folder through FUSE, is not installed");
        const Sandbox from;
        const Sandbox disk;
        const Sandbox mount;
        // The program puts itself into the background once the folder is mounted, so a return of
        // zero means that the mount can be used.
        if (QProcess::execute("bindfs", {disk.text(), mount.text()}) != 0)
            QSKIP("bindfs could not mount a folder");
        // Detaches the mount even if something still has a file open in it. As the last of the
        // sandboxes is declared above, the mount goes before its folder does.
        const auto unmount = qScopeGuard([&] { ::umount2(mount.path().c_str(), MNT_DETACH); });
        from.add(FolderAndFile);

        JobRun job;
        QCOMPARE(job.run(from, {"d", "e"}, factorySettings(copies ? copyingTo(mount.text()) : movingTo(mount.text()))),
                 FolderAndFileRows);
        // The mount keeps attributes for a second. Asking the file system stands in for waiting that long.
        const auto refresh = [&] {
            for (const QString &row : FolderAndFileRows)
                refreshAttributes(mount.path(row.toUtf8()));
        };
        Faults faults;
        // As with simulated attributes: a copy has them renewed before the undo, and a move at
        // each write of it, while the items are copied back.
        if (copies)
            refresh();
        else
            faults.before = [&](auto call, auto) { return call == "write" ? (refresh(), 0) : 0; };
        QCOMPARE(job.undo(), QStringList({"", ""}));
        QCOMPARE(from.tree(), FolderAndFile);
        QCOMPARE(mount.tree(), Tree());
    }

    // Size, date and permissions stay the same in these edits; only the change time tells them.
    void copyOrSourceEditedInPlaceIsKept_data()
    {
        QTest::addColumn<bool>("editsCopy");
        QTest::addColumn<bool>("rewrites"); // else it gets a tag
        QTest::addColumn<QString>("row");
        const QString copyChanged = "Not undone: the copy has changed";
        const QString sourceChanged = "Not undone: the copy's source has changed";
        QTest::newRow("copy rewritten, its date put back") << true << true << copyChanged;
        QTest::newRow("copy tagged") << true << false << copyChanged;
        QTest::newRow("source rewritten, its date put back") << false << true << sourceChanged;
        QTest::newRow("source tagged") << false << false << sourceChanged;
    }

    void copyOrSourceEditedInPlaceIsKept()
    {
        QFETCH(bool, editsCopy);
        QFETCH(bool, rewrites);
        QFETCH(QString, row);
        const Sandbox from;
        const Sandbox to;
        from.add({{"a", "photo"}});
        Faults faults;
        faults.reportsChangeTimeLate = true;
        JobRun copying;
        QCOMPARE(copying.run(from, {"a"}, factorySettings(copyingTo(to.text()))), {"01"});
        // The job saw the copy with its old change time. Letting the new one through here, before
        // the edit, keeps it from being mistaken for the edit or hiding it.
        faults.expireAttributes();

        const Path edited = editsCopy ? to.path("01") : from.path("a");
        const ItemStatus former = statusAt(edited);
        if (rewrites) {
            const int file = ::open(edited.c_str(), O_WRONLY | O_CLOEXEC);
            // Writes five bytes over five, without truncating the file, so the size stays the
            // same.
            QVERIFY(file >= 0 && ::pwrite(file, "PHOTO", 5, 0) == 5 && ::close(file) == 0);
            const timespec times[] = {former.st_atim, former.st_mtim};
            // Puts the old dates back. The change time can't be set this way and moves on with the
            // call, which is the trace that the undo has to find.
            QCOMPARE(::utimensat(AT_FDCWD, edited.c_str(), times, 0), 0);
        } else {
            QCOMPARE(::setxattr(edited.c_str(), "user.tag", "blue", 4, 0), 0);
        }
        const ItemStatus now = statusAt(edited);
        // Makes sure that the edit can't be seen in size, date or permissions. Otherwise the undo
        // might refuse for one of those reasons and the test would show nothing about the change
        // time.
        QVERIFY(now.st_size == former.st_size && now.st_mtim == former.st_mtim && now.st_mode == former.st_mode);
        // If the edit fell into the same tick of the file system's clock as the copy, the two
        // times are equal and there is nothing to notice.
        if (now.st_ctim == former.st_ctim)
            QSKIP("The clock of this file system is too coarse to date the edit apart from the copy");

        QCOMPARE(copying.undo(), {row});
        const QByteArray content = rewrites ? "PHOTO" : "photo";
        // The side that was edited keeps its edit and the other one its old content, whichever of
        // them it was.
        QCOMPARE(from.tree(), Tree({{"a", editsCopy ? "photo" : content}}));
        QCOMPARE(to.tree(), Tree({{"01", editsCopy ? content : "photo"}}));
    }

    void goneFolderIsNotTakenForAGoneItem()
    {
        const Sandbox from;
        const Sandbox to;
        from.add(filesNamed({"in/a", "b", "c"}));
        JobRun moving;
        QCOMPARE(moving.run(from, {"in/a"}, factorySettings(movingTo(to.text()))), {"01"});
        // Works only because the move left the folder empty.
        QVERIFY(::rmdir(from.path("in").c_str()) == 0);
        // The item itself is still there under "01". The row has to name the folder as the reason,
        // since a missing path alone looks the same in both cases.
        QCOMPARE(moving.undo(), {"Not undone: the folder it goes to is gone"});
        QCOMPARE(to.tree(), Tree({{"01", "in/a"}}));

        const Sandbox vanishing;
        JobRun copying;
        copying.goesOn = [&, first = true]() mutable {
            // Here the first call passes at once, because exchange() gives true, and the second
            // deletes the target with the finished "01" in it. So the first copy succeeds and the
            // second has nowhere to go.
            return std::exchange(first, false) || std::filesystem::remove_all(vanishing.path()) > 0;
        };
        QCOMPARE(copying.run(from, {"b", "c"}, factorySettings(copyingTo(vanishing.text()))),
                 QStringList({"01", "Not renamed: the folder it goes to is gone"}));
        // These were copies, so the sources are still there after the target has vanished.
        QCOMPARE(from.tree(), filesNamed({"b", "c"}));
    }

    void datesAreStampedAndRestored()
    {
        const Sandbox folder;
        folder.add(filesNamed({"a", "b"}));
        QVERIFY(!setModificationTime({folder.path("a")}, {1000, 0}));
        setClock([] { return QDateTime::fromSecsSinceEpoch(5000); });
        const auto restore = qScopeGuard([] { setClock({}); });
        Faults faults;
        // The date is set after the renaming, so the call comes with the new name. The failure
        // costs "b" only its date and not its name, and the row says both.
        faults.before = [](auto call, auto path) { return call == "utimensat" && path == "02" ? EPERM : 0; };

        JobRun job;
        QCOMPARE(job.run(folder, {"a", "b"}, factorySettings({{"OFDate", "True"}})),
                 QStringList({"01", "Date not set (no permission): 02"}));
        QCOMPARE(statusAt(folder.path("01")).st_mtim.tv_sec, 5000);
        QVERIFY(allUndone(job.undo()));
        // The undo brings back the date from before the job along with the name.
        QCOMPARE(statusAt(folder.path("a")).st_mtim.tv_sec, 1000);

        // An item that is back without its former date says so, as the job's row does.
        faults.before = [](auto call, auto path) { return call == "utimensat" && path == "a" ? EPERM : 0; };
        // A fresh JobRun, so that this undo concerns only the second job.
        JobRun again;
        QCOMPARE(again.run(folder, {"a"}, factorySettings({{"OFDate", "True"}})), {"01"});
        QCOMPARE(again.undo(), {"Date not set (no permission): a"});
        QCOMPARE(folder.tree(), filesNamed({"a", "b"}));
        // The date that the job stamped is still there, which is what the row has just told.
        QCOMPARE(statusAt(folder.path("a")).st_mtim.tv_sec, 5000);
    }

    void ringThatCannotBePutBackSaysWhereItsItemIs()
    {
        const Sandbox folder;
        const QByteArrayList files = {"a", "b", "c"};
        folder.add(filesNamed(files));
        JobRun job;
        {
            Faults faults;
            // Two calls succeed and all later ones fail. "a" is put aside to open the ring and "c"
            // takes its name; then "b" can't become "c", and "a" can't return, as its name is
            // taken and no rename works any more.
            faults.before = [calls = 0](auto, auto) mutable { return ++calls > 2 ? EIO : 0; };
            const QStringList rows = job.run(folder, files, withNames({"b", "c", "a"}));
            // Each file holds its first name, so looking up the content "a" gives the name under
            // which the item lies now. The row has to end with exactly that.
            QVERIFY2(rows[0].endsWith("it is now called " + folder.tree().key("a")), qPrintable(rows[0]));
            QCOMPARE(rows.sliced(1), QStringList({"Not renamed: input/output error", "a"}));
        }
        // The faults ended with the block. The undo also has to find the item under its temporary
        // name, and must free "a" before putting it back there.
        QVERIFY(allUndone(job.undo()));
        QCOMPARE(folder.tree(), filesNamed(files));
    }
};

QTEST_GUILESS_MAIN(TestJob)
#include "tst_job.moc"
