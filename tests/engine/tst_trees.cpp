#include "engine/JobRun.h"
#include "platform/Text.h"
#include "support/Faults.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool allUndone(const QStringList &rows)
{
    return rows.join("").isEmpty();
}

ino_t inodeAt(const Path &path)
{
    return statusOf({path})->st_ino;
}

/// A chain of folders with long names, so deep that no path reaches its lower half, and a file on each level.
/// It is built from folder to folder for that reason. Returns what the sandbox then holds.
Tree addDeepTree(const Sandbox &folder, int levels)
{
    const std::string step(200, 'd');
    Tree tree;
    QByteArray prefix;
    int current = ::open(folder.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int level = 1; level <= levels; ++level) {
        const int next = ::mkdirat(current, step.c_str(), S_IRWXU) == 0
                             ? ::openat(current, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                             : -1;
        ::close(std::exchange(current, next));
        const QByteArray name = QByteArray("file ") + QByteArray::number(level).rightJustified(2, '0');
        const int file = ::openat(current, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file < 0 || ::write(file, name.data(), name.size()) != name.size() || ::close(file) != 0)
            qFatal("Cannot build a deep tree");
        prefix += QByteArray::fromStdString(step) + '/';
        tree[prefix] = "";
        tree[prefix + name] = name;
    }
    ::close(current);
    return tree;
}

/// The folder \a steps levels below \a top in a tree that addDeepTree() built, reached from folder to folder.
int openDeepFolder(const Path &top, int steps)
{
    const std::string step(200, 'd');
    int current = ::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < steps && current >= 0; ++level)
        ::close(std::exchange(current, ::openat(current, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)));
    return current;
}

/// Gives the file on level \a level of a deep tree, whose first folder is \a top, a second name on level \a other.
bool linkDeepFile(const Path &top, int level, int other)
{
    const int folder = openDeepFolder(top, level - 1);
    const int otherFolder = openDeepFolder(top, other - 1);
    const QByteArray name = "file " + QByteArray::number(level);
    const bool linked = ::linkat(folder, name, otherFolder, "link", 0) == 0;
    ::close(folder);
    ::close(otherFolder);
    return linked;
}

/// Whether linkDeepFile() holds in the deep tree whose first folder is \a top.
bool isDeepFileLinked(const Path &top, int level, int other)
{
    const int folder = openDeepFolder(top, level - 1);
    const int otherFolder = openDeepFolder(top, other - 1);
    const auto file = statusOf({"file " + std::to_string(level), folder});
    const auto link = statusOf({"link", otherFolder});
    ::close(folder);
    ::close(otherFolder);
    return file && link && isSameItem(*file, *link);
}

/// Removes the folder on \a level of a tree that addDeepTree() built, which must be empty by then.
bool removeDeepFolder(const Sandbox &folder, int level)
{
    const int above = openDeepFolder(folder.path(), level - 1);
    const bool removed = above >= 0 && ::unlinkat(above, std::string(200, 'd').c_str(), AT_REMOVEDIR) == 0;
    ::close(above);
    return removed;
}

/// Shows \a folder once more at \a place, in a mount table of the test's own, until it goes.
class SecondMount
{
public:
    SecondMount(const Path &folder, const Path &place)
        : m_place(place)
    {
        // Only once, for a folder opened before a table was made sees nothing that is mounted in it.
        static const bool hasOwnTable =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        m_mounted = hasOwnTable && ::mount(folder.c_str(), place.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~SecondMount()
    {
        if (m_mounted)
            ::umount2(m_place.c_str(), MNT_DETACH);
    }
    Q_DISABLE_COPY_MOVE(SecondMount)

    bool isMounted() const { return m_mounted; }

private:
    Path m_place;
    bool m_mounted = false;
};

} // namespace

class TestTrees : public QObject
{
    Q_OBJECT

private slots:
    void treeDeeperThanAnyPathIsListedRenamedAndUndone()
    {
        const Sandbox folder;
        const Tree before = addDeepTree(folder, 30);
        WorkingFileList list;
        QVERIFY(!DragDropFolders(list, folder.path(), true));
        QStringList numbers;
        Tree renamed;
        for (const auto [path, content] : before.asKeyValueRange()) {
            if (!path.endsWith('/'))
                numbers.append(content.right(2));
            renamed[path.endsWith('/') ? path : path.left(path.lastIndexOf('/') + 1) + content.right(2)] = content;
        }

        numbers.sort();

        JobRun job;
        QCOMPARE(job.run(std::move(list), factorySettings()), numbers);
        QCOMPARE(folder.tree(), renamed);
        QVERIFY(allUndone(job.undo()));
        QCOMPARE(folder.tree(), before);
    }

    void treeDeeperThanAnyPathIsCopiedAndMovedWhole_data()
    {
        QTest::addColumn<bool>("copies");
        QTest::newRow("copy") << true;
        QTest::newRow("move") << false;
    }

    void treeDeeperThanAnyPathIsCopiedAndMovedWhole()
    {
        QFETCH(bool, copies);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        addDeepTree(from, 30);
        const QByteArray top = from.tree().firstKey().chopped(1);
        // Both names lie deeper than any path reaches.
        QVERIFY(linkDeepFile(from.path(top), 25, 28));
        const Tree before = from.tree();

        JobRun job;
        QCOMPARE(job.run(from, {top}, factorySettings(copies ? copyingTo(to.text()) : movingTo(to.text()))), {"01"});
        Tree copied;
        for (const auto [path, content] : before.asKeyValueRange())
            copied["01" + path.sliced(top.size())] = content;
        QCOMPARE(to.tree(), copied);
        QVERIFY(isDeepFileLinked(to.path("01"), 25, 28));
        QCOMPARE(from.tree(), copies ? before : Tree());
        QVERIFY(allUndone(job.undo()));
        QCOMPARE(from.tree(), before);
        QVERIFY(isDeepFileLinked(from.path(top), 25, 28));
        QCOMPARE(to.tree(), Tree());
    }

    void goneDeepFolderIsNotTakenForAGoneItem()
    {
        const Sandbox from;
        const Sandbox to;
        addDeepTree(from, 30);
        WorkingFileList list;
        QVERIFY(!DragDropFolders(list, from.path(), true));
        JobRun job;
        job.run(std::move(list), factorySettings(movingTo(to.text())));
        QCOMPARE(to.tree().size(), 30);

        // The undo has the deepest folder open when that goes, just before the last file is to go back into it.
        bool removed = false;
        Faults faults;
        faults.beforeAny = [&](std::string_view call, std::string_view path) {
            if (call == "renameat2" && path == "file 30" && !removed)
                removed = removeDeepFolder(from, 30);
            return 0;
        };
        QStringList expected(29);
        expected.append("Not undone: the folder it goes to is gone");
        QCOMPARE(job.undo(), expected);
        QVERIFY(removed);
        QCOMPARE(to.tree(), Tree({{"30", "file 30"}}));
    }

    void copyThatRunsOutOfDescriptorsLeavesNothingBehind()
    {
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        const Tree before = addDeepTree(from, 60);
        rlimit limit = {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const auto restore = qScopeGuard([former = limit] { ::setrlimit(RLIMIT_NOFILE, &former); });
        // Enough to walk the tree once, but not to hold a source and a copy open on every level.
        limit.rlim_cur = 100;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);

        for (const Changes &changes : {copyingTo(to.text()), movingTo(to.text())})
            QCOMPARE(JobRun().run(from, {before.firstKey().chopped(1)}, factorySettings(changes)),
                     {"Not renamed: too many open files"});
        QCOMPARE(to.tree(), Tree());
        QCOMPARE(from.tree(), before);
    }

    void folderThatHoldsItselfEndsItsBranch()
    {
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add({{"top/a", "a"}, {"top/in/b", "b"}, {"top/in/loop/", ""}});
        const Tree before = from.tree();
        {
            const SecondMount loop(from.path("top"), from.path("top/in/loop"));
            if (!loop.isMounted())
                QSKIP("Only the superuser can show a folder inside itself");

            WorkingFileList list;
            QVERIFY(!DragDropFolders(list, from.path("top"), true));
            sortByName(list);
            QStringList listed;
            for (const ListedItem &item : std::as_const(list.items))
                listed.append(decodeName(list.folders.path(item.place).substr(from.path().size())));
            QCOMPARE(listed, QStringList({"/top/a", "/top/in/b"}));

            for (const Changes &changes : {copyingTo(to.text()), movingTo(to.text())})
                QCOMPARE(JobRun().run(from, {"top"}, factorySettings(changes)),
                         {"Not renamed: a folder in it leads back to it"});
            QCOMPARE(to.tree(), Tree());
        }
        QCOMPARE(from.tree(), before);
    }

    void eitherCheckAloneStopsAFolderThatHoldsItself_data()
    {
        QTest::addColumn<bool>("fingerprintMeetsIt");
        QTest::newRow("only the copy meets the loop") << false;
        QTest::newRow("only the fingerprint meets the loop") << true;
    }

    void eitherCheckAloneStopsAFolderThatHoldsItself()
    {
        QFETCH(bool, fingerprintMeetsIt);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add({{"top/a", "a"}, {"top/in/b", "b"}, {"top/in/loop/", ""}});
        const Tree before = from.tree();
        std::optional<SecondMount> loop;
        const auto showLoop = [&] { return loop.emplace(from.path("top"), from.path("top/in/loop")).isMounted(); };
        if (!showLoop())
            QSKIP("Only the superuser can show a folder inside itself");
        loop.reset();

        for (const Changes &changes : {copyingTo(to.text()), movingTo(to.text())}) {
            // The source's fingerprint is taken before the copy is made, and again after it: the loop is there for
            // the first of them only, or for the copy only.
            if (fingerprintMeetsIt)
                QVERIFY(showLoop());
            bool copying = false;
            Faults faults;
            faults.beforeAny = [&](std::string_view call, std::string_view path) {
                if (call == "mkdirat" && !std::exchange(copying, true)) {
                    if (fingerprintMeetsIt)
                        loop.reset();
                    else
                        showLoop();
                } else if (call == "fstatat" && path == "top" && copying) {
                    loop.reset();
                }
                return 0;
            };
            QCOMPARE(JobRun().run(from, {"top"}, factorySettings(changes)),
                     {"Not renamed: a folder in it leads back to it"});
            loop.reset();
            QCOMPARE(to.tree(), Tree());
        }
        QCOMPARE(from.tree(), before);
    }

    void hardLinksInAFolderStayLinked_data()
    {
        QTest::addColumn<bool>("copies");
        QTest::addColumn<int>("linkError"); // of every link made on the target
        QTest::addColumn<QString>("row");
        const QString notLinked = "Attributes not all copied (some hard links became separate files): 01";
        QTest::newRow("copy") << true << 0 << "01";
        QTest::newRow("move") << false << 0 << "01";
        QTest::newRow("copy to a disk without hard links") << true << EPERM << notLinked;
        QTest::newRow("move, a link failing") << false << EIO << notLinked;
    }

    void hardLinksInAFolderStayLinked()
    {
        QFETCH(bool, copies);
        QFETCH(int, linkError);
        QFETCH(QString, row);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add({{"d/a", "one file"}, {"d/c", "shared"}, {"d/in/", ""}});
        QCOMPARE(::link(from.path("d/a").c_str(), from.path("d/in/b").c_str()), 0);
        QCOMPARE(::link(from.path("d/c").c_str(), from.path("outside").c_str()), 0);
        const Tree whole = from.tree();

        JobRun job;
        Faults faults;
        faults.before = [&](auto call, auto) { return call == "linkat" ? linkError : 0; };
        QCOMPARE(job.run(from, {"d"}, factorySettings(copies ? copyingTo(to.text()) : movingTo(to.text()))), {row});
        QCOMPARE(
            to.tree(),
            Tree({{"01/", ""}, {"01/a", "one file"}, {"01/c", "shared"}, {"01/in/", ""}, {"01/in/b", "one file"}}));
        QCOMPARE(inodeAt(to.path("01/in/b")) == inodeAt(to.path("01/a")), !linkError);
        QCOMPARE(statusOf({to.path("01/a")})->st_nlink, linkError ? 1u : 2u);
        QCOMPARE(statusOf({to.path("01/c")})->st_nlink, 1u);

        QVERIFY(allUndone(job.undo()));
        QCOMPARE(from.tree(), whole);
        QCOMPARE(to.tree(), Tree());
        // What a move gave back is linked as the target was.
        QCOMPARE(inodeAt(from.path("d/in/b")) == inodeAt(from.path("d/a")), copies || !linkError);
    }

    void moveBackThatCanNotKeepHardLinksSaysSo_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<int>("error");
        QTest::newRow("no more links to the file") << QByteArray("linkat") << EMLINK;
        QTest::newRow("link not written") << QByteArray("linkat") << EIO;
        QTest::newRow("folder of the first name not opened") << QByteArray("openat") << EIO;
    }

    void moveBackThatCanNotKeepHardLinksSaysSo()
    {
        QFETCH(QByteArray, call);
        QFETCH(int, error);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add({{"d/p/one", "shared"}, {"d/q/", ""}});
        QCOMPARE(::link(from.path("d/p/one").c_str(), from.path("d/q/two").c_str()), 0);
        const Tree whole = from.tree();
        JobRun job;
        QCOMPARE(job.run(from, {"d"}, factorySettings(movingTo(to.text()))), {"01"});

        // Whichever of p and q is copied first, the second name is made from the folder above, which opens the
        // first one's folder once more. That is the only time a folder is opened after another one was made.
        Faults faults;
        faults.beforeAny = [&, made = QByteArrayList(), failed = false](auto called, auto path) mutable {
            const QByteArray name(path.data(), path.size());
            if (called == "mkdirat")
                made.append(name);
            const bool opensFirst = called == "openat" && made.contains(name) && made.last() != name;
            if (called != call.data() || (call == "openat" && !opensFirst) || std::exchange(failed, true))
                return 0;
            return error;
        };
        const QString undone = job.undo().value(0);
        faults.beforeAny = {};
        QCOMPARE(undone, "Attributes not all copied (some hard links became separate files): d");
        QCOMPARE(from.tree(), whole);
        QCOMPARE(to.tree(), Tree());
        QVERIFY(inodeAt(from.path("d/p/one")) != inodeAt(from.path("d/q/two")));
    }
};

QTEST_GUILESS_MAIN(TestTrees)
#include "tst_trees.moc"
