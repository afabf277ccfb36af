#include "engine/Intake.h"
#include "support/Faults.h"
#include "support/Sandbox.h"

#include <cstdio>

#include <unistd.h>

class TestIntake : public QObject
{
    Q_OBJECT

    /// The sorted rows as paths below \a folder, with "/" after a folder.
    static QByteArrayList rows(WorkingFileList list, const Sandbox &folder)
    {
        sortByName(list);
        QByteArrayList rows;
        for (const ListedItem &item : std::as_const(list.items)) {
            const Path path = list.folders.path(item.place).substr(folder.path().size() + 1);
            rows.append(QByteArray::fromStdString(item.isFolder ? path + '/' : path));
        }
        return rows;
    }

private slots:
    void foldersAreListedWithoutFollowingLinks()
    {
        const Sandbox folder;
        folder.add(
            filesNamed({"top/a", "top/.dot", "top/.hidden/b", "top/sub/deep/c", "top/Tool.app/inner", "outside/x"}));
        folder.add({{"top/link", "-> ../outside"}, {"top/loop", "-> ."}, {"door", "-> top"}});

        WorkingFileList flat;
        DragDropFolders(flat, folder.path("door"), false);
        QCOMPARE(rows(flat, folder), QByteArrayList({"top/a", "top/link", "top/loop", "top/sub/", "top/Tool.app/"}));

        WorkingFileList walked;
        DragDropFolders(walked, folder.path("top"), true);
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
                if (call == "openat" && fileName(path) == "sub" && !swapped)
                    swapped = std::rename(folder.path("top/sub").c_str(), folder.path("aside").c_str()) == 0
                              && ::symlink("../outside", folder.path("top/sub").c_str()) == 0;
                return 0;
            };
            DragDropFolders(list, folder.path("top"), true);
        }
        QVERIFY(swapped);
        QCOMPARE(rows(list, folder), QByteArrayList({"top/a"}));
    }

    void onlyALoneFolderStandsForItsContents()
    {
        const Sandbox folder;
        folder.add({{"a/", ""}, {"file", ""}, {"link", "-> a"}, {"Tool.app/", ""}});
        QVERIFY(standsForContents({folder.path("a/")}, IntakeSource::Drop));
        QVERIFY(standsForContents({folder.path("link")}, IntakeSource::Drop));
        QVERIFY(standsForContents({folder.path("Tool.app")}, IntakeSource::OpenDocuments));
        QVERIFY(!standsForContents({folder.path("Tool.app/")}, IntakeSource::Drop));
        QVERIFY(!standsForContents({folder.path("file")}, IntakeSource::Drop));
        QVERIFY(!standsForContents({folder.path("a"), folder.path("link")}, IntakeSource::Drop));
    }

    void droppedItemsAreTakenAsTheyAreAndSortedNaturally()
    {
        const QByteArrayList sorted = {".dot", "IMG_2",  "img_02", "img_2", "img_10", "img_99999999999999999999999",
                                       "link", "a/same", "b/same", "x/",    "z\xff\n"};
        const Sandbox folder;
        Tree tree = filesNamed(sorted);
        tree["link"] = "-> x";
        folder.add(tree);

        DropBuffer dropped = {folder.path("missing")};
        for (auto name = sorted.rbegin(); name != sorted.rend(); ++name)
            dropped.push_back(folder.path(*name));
        WorkingFileList list;
        DragDropFiles(list, dropped);
        QCOMPARE(rows(list, folder), sorted);
    }
};

QTEST_GUILESS_MAIN(TestIntake)
#include "tst_intake.moc"
