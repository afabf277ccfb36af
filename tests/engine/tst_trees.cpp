#include "engine/JobRun.h"
#include "support/Faults.h"

#include <QScopeGuard>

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

} // namespace

class TestTrees : public QObject
{
    Q_OBJECT

private slots:
    void hardLinksInAFolderStayLinked_data()
    {
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("targetLinks");
        QTest::newRow("copy") << true << true;
        QTest::newRow("move") << false << true;
        QTest::newRow("copy to a disk without hard links") << true << false;
    }

    void hardLinksInAFolderStayLinked()
    {
        QFETCH(bool, copies);
        QFETCH(bool, targetLinks);
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        from.add({{"d/a", "one file"}, {"d/c", "shared"}, {"d/in/", ""}});
        QCOMPARE(::link(from.path("d/a").c_str(), from.path("d/in/b").c_str()), 0);
        QCOMPARE(::link(from.path("d/c").c_str(), from.path("outside").c_str()), 0);
        const Tree whole = from.tree();

        JobRun job;
        Faults faults;
        faults.lacksHardLinks = !targetLinks;
        QCOMPARE(job.run(from, {"d"}, factorySettings(copies ? copyingTo(to.text()) : movingTo(to.text()))), {"01"});
        QCOMPARE(
            to.tree(),
            Tree({{"01/", ""}, {"01/a", "one file"}, {"01/c", "shared"}, {"01/in/", ""}, {"01/in/b", "one file"}}));
        QCOMPARE(inodeAt(to.path("01/in/b")) == inodeAt(to.path("01/a")), targetLinks);
        QCOMPARE(statusOf({to.path("01/a")})->st_nlink, targetLinks ? 2u : 1u);
        QCOMPARE(statusOf({to.path("01/c")})->st_nlink, 1u);

        QVERIFY(allUndone(job.undo()));
        QCOMPARE(from.tree(), whole);
        QCOMPARE(to.tree(), Tree());
        QCOMPARE(inodeAt(from.path("d/in/b")), inodeAt(from.path("d/a")));
    }
};

QTEST_GUILESS_MAIN(TestTrees)
#include "tst_trees.moc"
