/*
 * Runs the search for dropped folders and files on real trees, and compares either the list that
 * comes out or the item that ended the search. A Sandbox holds the tree, and a Faults object,
 * alive only in the block around the call, makes chosen system calls fail or changes the tree
 * between two of them. The outcome is examined after that block, when the faults are gone. Lists
 * are compared as sorted paths relative to the sandbox, so the order in which the system hands out
 * entries plays no part.
 */
#include "engine/Intake.h"
#include "support/Faults.h"
#include "support/Sandbox.h"

#include <QScopeGuard>

#include <climits>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

// Qt Test runs the private slots as tests. A slot whose name ends in "_data" fills the table for
// the slot of the same name without that ending, which reads each row with QFETCH by column name
// and type; the two must be changed together.
class TestIntake : public QObject
{
    Q_OBJECT

    /// The sorted rows as paths below \a folder, with "/" after a folder.
    static QByteArrayList rows(WorkingFileList list, const Sandbox &folder)
    {
        // The list came in by value, so sorting it here leaves the caller's list as the search
        // filled it.
        sortByName(list);
        QByteArrayList rows;
        for (const ListedItem &item : std::as_const(list.items)) {
            // The extra one skips the slash after the sandbox's path: below "/tmp/s", six
            // characters long, "/tmp/s/top/a" is cut at seven and gives "top/a". The item must
            // therefore lie inside the sandbox.
            const Path path = list.folders.path(item.place).substr(folder.path().size() + 1);
            rows.append(QByteArray::fromStdString(item.isFolder ? path + '/' : path));
        }
        return rows;
    }

    /// That the search ended at \a unread with \a error or, if none is given, listed \a listed.
    static void checkSearch(const std::optional<UnreadItem> &failure, const WorkingFileList &list, const Sandbox &files,
                            const QByteArray &unread, int error, const QByteArrayList &listed)
    {
        // An empty name stands for "no failure expected". The callers do nothing after this check,
        // so a comparison that fails here, which returns only from this helper, lets no later step
        // run on a bad result.
        QCOMPARE(failure.has_value(), !unread.isEmpty());
        if (failure) {
            QCOMPARE(failure->path, files.path(unread));
            // Error codes are equal only if their categories are too, so the search has to report
            // errno values in the generic category.
            QCOMPARE(failure->reason, std::error_code(error, std::generic_category()));
        } else {
            // Reached only without a failure. For rows that expect one, the listed column is left
            // empty and not looked at.
            QCOMPARE(rows(list, files), listed);
        }
    }

private slots:
    void searchWorksWhereListingsLackEntryTypes_data()
    {
        QTest::addColumn<int>("error"); ///< of the look at "sub", if any
        QTest::addColumn<QByteArray>("unread");
        QTest::addColumn<QByteArrayList>("listed");
        QTest::newRow("every entry looked at") << 0 << QByteArray() << QByteArrayList({"top/a", "top/sub/b"});
        // What "sub" is stays unknown if the look at it fails, so the folder being read, "top", is
        // the one reported, and not the entry.
        QTest::newRow("a folder that can not be looked at") << EIO << QByteArray("top") << QByteArrayList();
        // An entry that is gone by the time it is looked at is left out without a word, and the
        // search goes on to the rest.
        QTest::newRow("an entry that went meanwhile") << ENOENT << QByteArray() << QByteArrayList({"top/a"});
    }

    void searchWorksWhereListingsLackEntryTypes()
    {
        QFETCH(int, error);
        QFETCH(QByteArray, unread);
        QFETCH(QByteArrayList, listed);
        const Sandbox files;
        files.add(filesNamed({"top/a", "top/sub/b"}));

        WorkingFileList list;
        std::optional<UnreadItem> failure;
        {
            Faults faults;
            faults.lacksEntryTypes = true;
            faults.beforeAny = [&](std::string_view call, std::string_view path) {
                // The look is made relative to the open folder, so the path is the bare name. Zero
                // lets the real call go ahead, which is how the first row of the table runs
                // without a fault.
                return call == "fstatat" && path == "sub" ? error : 0;
            };
            failure = DragDropFolders(list, files.path("top"), true);
        }
        checkSearch(failure, list, files, unread, error, listed);
    }

    void foldersAreListedWithoutFollowingLinks()
    {
        const Sandbox folder;
        folder.add(
            filesNamed({"top/a", "top/.dot", "top/.hidden/b", "top/sub/deep/c", "top/Tool.app/inner", "outside/x"}));
        // Were links followed, "link" would bring in "outside/x" and "loop" would lead back into
        // "top" without end.
        folder.add({{"top/link", "-> ../outside"}, {"top/loop", "-> ."}, {"door", "-> top"}});

        WorkingFileList flat;
        QVERIFY(!DragDropFolders(flat, folder.path("door"), false));
        // The dropped folder itself may be a link: "door" is followed, and the paths begin with
        // "top". Hidden entries are left out, and the links inside count as plain items, with no
        // slash.
        QCOMPARE(rows(flat, folder), QByteArrayList({"top/a", "top/link", "top/loop", "top/sub/", "top/Tool.app/"}));

        WorkingFileList walked;
        QVERIFY(!DragDropFolders(walked, folder.path("top"), true));
        // With subfolders, ".hidden" is entered although its name is hidden, while ".dot" stays
        // out. "Tool.app" is listed as one item and what it holds is not. The order goes by the
        // item's own name, which puts "b" from ".hidden" before "c" and "link".
        QCOMPARE(rows(walked, folder),
                 QByteArrayList({"top/a", "top/.hidden/b", "top/sub/deep/c", "top/link", "top/loop", "top/Tool.app/"}));
    }

    void folderSwappedForALinkIsNotEntered()
    {
        const Sandbox folder;
        folder.add(filesNamed({"top/a", "top/sub/b", "outside/secret"}));
        WorkingFileList list;
        bool swapped = false;
        {
            Faults faults;
            // Between reading "top" and opening "sub", someone puts a link to another folder in its place.
            faults.beforeAny = [&](std::string_view call, std::string_view path) {
                // The hook runs before the call does, so the open meets the link. The flag turns
                // true only if both the rename and the link succeed, and it keeps the swap from
                // being tried again afterwards.
                if (call == "openat" && fileName(path) == "sub" && !swapped)
                    swapped = std::rename(folder.path("top/sub").c_str(), folder.path("aside").c_str()) == 0
                              && ::symlink("../outside", folder.path("top/sub").c_str()) == 0;
                return 0;
            };
            // The swap is no failure of the search: what is no longer a folder is passed over, and
            // "top/a" is still listed.
            QVERIFY(!DragDropFolders(list, folder.path("top"), true));
        }
        // Tells a swap that did not take place apart from a search that went through the link.
        QVERIFY(swapped);
        QCOMPARE(rows(list, folder), QByteArrayList({"top/a"}));
    }

    void searchKeepsWithinTheDescriptorLimit()
    {
        QByteArrayList names;
        // The files share one name, so only their folders tell the rows apart. Three digits, "000"
        // to "299", make the order in which the names are built the sorted one as well.
        for (int index = 0; index < 300; ++index)
            names.append("top/" + QByteArray::number(index).rightJustified(3, '0') + "/file");
        const Sandbox folder;
        folder.add(filesNamed(names));
        rlimit limit = {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        // The limit holds for the whole process and would otherwise stay low for later tests. The
        // guard copies it before the next line changes it.
        const auto restore = qScopeGuard([former = limit] { ::setrlimit(RLIMIT_NOFILE, &former); });
        // A search that held all 300 folders open at once would run out. Only the soft limit is
        // lowered, since a process without privileges may raise that one again.
        limit.rlim_cur = 100;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);

        WorkingFileList list;
        QVERIFY(!DragDropFolders(list, folder.path("top"), true));
        QCOMPARE(rows(list, folder), names);
    }

    void searchEndsAtAFolderThatCanNotBeRead_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("call"); ///< that fails: its opening, or a read of its entries once it is open
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("searchSubfolders");
        QTest::addColumn<QByteArray>("unread"); ///< the folder that ends the search, if one does
        QTest::addColumn<QByteArrayList>("listed");
        const QByteArray open = "openat";
        const QByteArray read = "readdir";
        // Errors that say nothing about the folder itself, such as a shortage or a failed read,
        // end the search wherever they occur. Passing over the folder would give a list that looks
        // complete and is not.
        QTest::newRow("too many open files")
            << QByteArray("sub") << open << EMFILE << true << QByteArray("top/sub") << QByteArrayList();
        QTest::newRow("no memory") << QByteArray("sub") << open << ENOMEM << true << QByteArray("top/sub")
                                   << QByteArrayList();
        QTest::newRow("read error") << QByteArray("sub") << open << EIO << true << QByteArray("top/sub")
                                    << QByteArrayList();
        QTest::newRow("dropped folder") << QByteArray("top") << open << EMFILE << true << QByteArray("top")
                                        << QByteArrayList();
        QTest::newRow("dropped folder, without subfolders")
            << QByteArray("top") << open << EIO << false << QByteArray("top") << QByteArrayList();
        QTest::newRow("read error in an open folder")
            << QByteArray("sub") << read << EIO << true << QByteArray("top/sub") << QByteArrayList();
        QTest::newRow("too many open files in an open folder")
            << QByteArray("sub") << read << EMFILE << true << QByteArray("top/sub") << QByteArrayList();
        QTest::newRow("read error in the open dropped folder")
            << QByteArray("top") << read << EIO << true << QByteArray("top") << QByteArrayList();
        QTest::newRow("read error in the open dropped folder, without subfolders")
            << QByteArray("top") << read << EIO << false << QByteArray("top") << QByteArrayList();
        // For a subfolder, these four errors mean that it is closed to the user or no longer
        // there. It is left out and the search goes on.
        QTest::newRow("no permission") << QByteArray("sub") << open << EACCES << true << QByteArray()
                                       << QByteArrayList({"top/a"});
        QTest::newRow("not permitted") << QByteArray("sub") << open << EPERM << true << QByteArray()
                                       << QByteArrayList({"top/a"});
        QTest::newRow("gone") << QByteArray("sub") << open << ENOENT << true << QByteArray()
                              << QByteArrayList({"top/a"});
        QTest::newRow("no longer a folder")
            << QByteArray("sub") << open << ENOTDIR << true << QByteArray() << QByteArrayList({"top/a"});
        // The dropped folder is what the user asked for, so here a missing permission is reported,
        // where it would be passed over for a subfolder.
        QTest::newRow("dropped folder that may not be read")
            << QByteArray("top") << open << EACCES << false << QByteArray("top") << QByteArrayList();
        QTest::newRow("dropped folder that may not be read, searched")
            << QByteArray("top") << open << EPERM << true << QByteArray("top") << QByteArrayList();
        // A dropped folder that is gone gives an empty list and no failure.
        QTest::newRow("dropped folder that went")
            << QByteArray("top") << open << ENOENT << true << QByteArray() << QByteArrayList();
    }

    void searchEndsAtAFolderThatCanNotBeRead()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, call);
        QFETCH(int, error);
        QFETCH(bool, searchSubfolders);
        QFETCH(QByteArray, unread);
        QFETCH(QByteArrayList, listed);
        const Sandbox files;
        files.add(filesNamed({"top/a", "top/sub/b", "top/sub/c"}));

        WorkingFileList list;
        std::optional<UnreadItem> failure;
        // Stays at -1 until the folder is opened, so that reads of entries before that are not
        // counted.
        int entriesRead = -1; ///< of the folder, once it is open
        {
            Faults faults;
            faults.beforeAny = [&, failing = call.toStdString()](std::string_view made, std::string_view path) {
                if (made == "openat" && fileName(path) == folder.toStdString()) {
                    entriesRead = 0;
                    // For the rows where a read is to fail, the opening succeeds and only starts
                    // the count: the first read makes it 1 and passes, the second makes it 2 and
                    // fails.
                    return made == failing ? error : 0;
                }
                // The read fails after the first entry, as when the system has handed over only some of them.
                if (made == "readdir" && entriesRead >= 0 && ++entriesRead == 2)
                    return made == failing ? error : 0;
                return 0;
            };
            failure = DragDropFolders(list, files.path("top"), searchSubfolders);
        }
        checkSearch(failure, list, files, unread, error, listed);
    }

    void droppedItemThatCanNotBeLookedAtEndsTheIntake_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("isTold");
        QTest::newRow("read error") << EIO << true;
        QTest::newRow("stale share") << ESTALE << true;
        QTest::newRow("in a folder that may not be searched") << EACCES << true;
        QTest::newRow("no memory") << ENOMEM << true;
        // The whole path is refused as too long, but the item can still be reached through its
        // folder. So it is listed, and nothing is reported.
        QTest::newRow("path too long for the system, but not for its folders") << ENAMETOOLONG << false;
        QTest::newRow("gone") << ENOENT << false;
    }

    void droppedItemThatCanNotBeLookedAtEndsTheIntake()
    {
        QFETCH(int, error);
        QFETCH(bool, isTold);
        const Sandbox folder;
        folder.add(filesNamed({"a", "in/b", "in/c"}));
        const Path item = folder.path("in/b");

        WorkingFileList list;
        std::optional<UnreadItem> failure;
        {
            Faults faults;
            // Only the look at the whole path fails; the item's folder can still be opened.
            faults.beforeAny = [&](std::string_view call, std::string_view path) {
                return call == "fstatat" && path == item ? error : 0;
            };
            failure = DragDropFiles(list, {folder.path("a"), item, folder.path("in/c")});
        }
        QCOMPARE(failure.has_value(), isTold);
        if (failure) {
            QCOMPARE(failure->path, item);
            QCOMPARE(failure->reason, std::error_code(error, std::generic_category()));
        } else {
            // Of the two errors that are not reported, only ENOENT drops the item; after
            // ENAMETOOLONG "in/b" is in the list.
            QCOMPARE(rows(list, folder),
                     error == ENOENT ? QByteArrayList({"a", "in/c"}) : QByteArrayList({"a", "in/b", "in/c"}));
        }
    }

    void itemsDeeperThanAnyPathAreListed()
    {
        const Sandbox folder;
        folder.add({{"short", "short"}, {"door", "-> top"}});
        const QByteArray file = folder.addDeepFile("top", "file");
        const QByteArray deepFolder = file.chopped(qstrlen("/file"));
        // No system call takes a path of this length whole, so the items can be reached only step
        // by step through their folders.
        QVERIFY(folder.path(file).size() > PATH_MAX);

        WorkingFileList dropped;
        // Cutting "top" from the front leaves the slash, so this is the same file by way of the
        // link "door". The rows below show it under "top", with the link resolved.
        QVERIFY(!DragDropFiles(dropped, {folder.path("short"), folder.path("door" + file.mid(3))}));
        QCOMPARE(rows(dropped, folder), QByteArrayList({file, "short"}));
        // The same list is passed again: the intake adds to what it holds and does not start
        // afresh.
        QVERIFY(!DragDropFiles(dropped, {folder.path(deepFolder + "/")}));
        QCOMPARE(rows(dropped, folder), QByteArrayList({deepFolder + '/', file, "short"}));

        for (const bool searchSubfolders : {false, true}) {
            QVERIFY(standsForContents({folder.path(deepFolder)}, IntakeSource::Drop));
            WorkingFileList contents;
            QVERIFY(!DragDropFolders(contents, folder.path(deepFolder), searchSubfolders));
            QCOMPARE(rows(contents, folder), QByteArrayList({file}));
        }
        QVERIFY(!standsForContents({folder.path(file)}, IntakeSource::Drop));
        QVERIFY(namesAnyItem({folder.path(file)}));
    }

    void onlyALoneFolderStandsForItsContents()
    {
        const Sandbox folder;
        folder.add({{"a/", ""}, {"file", ""}, {"link", "-> a"}, {"Tool.app/", ""}});
        QVERIFY(standsForContents({folder.path("a/")}, IntakeSource::Drop));
        QVERIFY(standsForContents({folder.path("link")}, IntakeSource::Drop));
        // A folder with such a name is opened like any other when it comes as a document, but a
        // drop takes it as one item.
        QVERIFY(standsForContents({folder.path("Tool.app")}, IntakeSource::OpenDocuments));
        QVERIFY(!standsForContents({folder.path("Tool.app/")}, IntakeSource::Drop));
        QVERIFY(!standsForContents({folder.path("file")}, IntakeSource::Drop));
        // Each of the two would stand for its contents alone; together they are items themselves.
        QVERIFY(!standsForContents({folder.path("a"), folder.path("link")}, IntakeSource::Drop));
    }

    void droppedItemsAreTakenAsTheyAreAndSortedNaturally()
    {
        // Runs of digits compare by value, so "img_2" comes before "img_10", even where the number
        // is too large for a 64-bit integer. Equal names are ordered by folder, and a name that is
        // not valid UTF-8 has to come through byte for byte.
        const QByteArrayList sorted = {".dot", "IMG_2",  "img_02", "img_2", "img_10", "img_99999999999999999999999",
                                       "link", "a/same", "b/same", "x/",    "z\xff\n"};
        const Sandbox folder;
        Tree tree = filesNamed(sorted);
        // Replaces the plain file of that name. The link leads to a folder but is expected without
        // a slash, as the link itself is what gets listed.
        tree["link"] = "-> x";
        folder.add(tree);

        DropBuffer dropped = {folder.path("missing")};
        // Dropped back to front, so that the expected order can come only from the sort. "missing"
        // goes first and must leave no row.
        for (auto name = sorted.rbegin(); name != sorted.rend(); ++name)
            dropped.push_back(folder.path(*name));
        WorkingFileList list;
        QVERIFY(!DragDropFiles(list, dropped));
        QCOMPARE(rows(list, folder), sorted);
    }
};

QTEST_GUILESS_MAIN(TestIntake)
#include "tst_intake.moc"
