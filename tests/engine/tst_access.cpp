#include "engine/JobRun.h"

#include <sys/stat.h>

// What an ordinary user meets and root never does: folders that may be read but not written.

namespace {

const QString NoPermission = "Not renamed: no permission";

mode_t modeAt(const Sandbox &folder, const QByteArray &item)
{
    return statusOf({folder.path(item)})->st_mode & ALLPERMS;
}

void lock(const Sandbox &folder, const QByteArray &item = {})
{
    QCOMPARE(::chmod((item.isEmpty() ? folder.path() : folder.path(item)).c_str(), 0555), 0);
}

Changes handledBy(const QString &handling, const Sandbox &target)
{
    if (handling.isEmpty())
        return {};
    return {{handling, "True"}, {"DefaultTargetFolder", target.text()}};
}

/// What a job leaves of its work folder: nothing in it, and no folder at all for a job in place.
Tree workFolderAfter(const QString &handling)
{
    return handling.isEmpty() ? Tree() : filesNamed({".TempFolder/"});
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

private slots:
    void init() { SKIP_UNLESS_PERMISSIONS_APPLY(); }

    void readOnlyFolderArrivesWholeAndReadOnly_data()
    {
        QTest::addColumn<QString>("handling");
        QTest::addColumn<bool>("sourceElsewhere");
        QTest::addColumn<bool>("targetElsewhere");
        // The work folder lies on the usual disk, so a copy to it is built there and then renamed into place.
        QTest::newRow("in place") << "" << false << false;
        QTest::newRow("copied through the work folder") << "UseCopyFile" << false << false;
        QTest::newRow("copied to another disk") << "UseCopyFile" << false << true;
        QTest::newRow("moved through the work folder") << "UseMoveFile" << true << false;
        QTest::newRow("moved to another disk") << "UseMoveFile" << false << true;
    }

    void readOnlyFolderArrivesWholeAndReadOnly()
    {
        QFETCH(QString, handling);
        QFETCH(bool, sourceElsewhere);
        QFETCH(bool, targetElsewhere);
        const Sandbox from(sourceElsewhere ? Sandbox::Other : Sandbox::Usual);
        const Sandbox to(targetElsewhere ? Sandbox::Other : Sandbox::Usual);
        const Tree before = {{"locked/", ""}, {"locked/f", "f"}};
        from.add(before);
        lock(from, "locked");

        JobRun job;
        QCOMPARE(job.run(from, {"locked"}, withNames({"x"}, handledBy(handling, to))), QStringList({"x"}));
        const Sandbox &arrived = handling.isEmpty() ? from : to;
        QCOMPARE(arrived.tree(), Tree({{"x/", ""}, {"x/f", "f"}}));
        QCOMPARE(modeAt(arrived, "x"), 0555u);
        if (handling == "UseCopyFile")
            QCOMPARE(from.tree(), before);
        else if (handling == "UseMoveFile")
            QCOMPARE(from.tree(), Tree());
        QCOMPARE(job.config.tree(), workFolderAfter(handling));

        QCOMPARE(job.undo(), QStringList({""}));
        QCOMPARE(from.tree(), before);
        QCOMPARE(modeAt(from, "locked"), 0555u);
        if (!handling.isEmpty())
            QCOMPARE(to.tree(), Tree());
    }

    /// A folder that moves to another folder on its disk has its ".." entry rewritten, which needs write access to it.
    void readOnlyFolderCannotMoveOnItsDiskAndStays()
    {
        const Sandbox from;
        const Sandbox to;
        const Tree before = {{"locked/", ""}, {"locked/f", "f"}};
        from.add(before);
        lock(from, "locked");

        JobRun job;
        QCOMPARE(job.run(from, {"locked"}, withNames({"x"}, movingTo(to.text()))), QStringList({NoPermission}));
        QCOMPARE(from.tree(), before);
        QCOMPARE(to.tree(), Tree());
    }

    void moveOutOfReadOnlyFolderReplacesNothing_data()
    {
        QTest::addColumn<bool>("targetElsewhere");
        QTest::newRow("on its disk") << false;
        QTest::newRow("to another disk") << true;
    }

    /// Were the source found to be stuck only once its copy is in place, the file that the user agreed to replace
    /// would be gone for nothing.
    void moveOutOfReadOnlyFolderReplacesNothing()
    {
        QFETCH(bool, targetElsewhere);
        const Sandbox from;
        const Sandbox to(targetElsewhere ? Sandbox::Other : Sandbox::Usual);
        from.add(filesNamed({"in/a"}));
        lock(from, "in");
        to.add({{"x", "stranger"}});

        JobRun job;
        job.answers = {ReplaceAnswer::Replace};
        QCOMPARE(job.run(from, {"in/a"}, withNames({"x"}, movingTo(to.text()))), QStringList({NoPermission}));
        QCOMPARE(from.tree(), filesNamed({"in/", "in/a"}));
        QCOMPARE(to.tree(), Tree({{"x", "stranger"}}));
        QCOMPARE(job.config.tree(), filesNamed({".TempFolder/"}));
    }

    void readOnlyTargetFolderChangesNothing_data()
    {
        QTest::addColumn<QString>("handling");
        QTest::addColumn<bool>("targetElsewhere");
        QTest::newRow("in place") << "" << false;
        QTest::newRow("copied through the work folder") << "UseCopyFile" << false;
        QTest::newRow("copied to another disk") << "UseCopyFile" << true;
        QTest::newRow("moved on its disk") << "UseMoveFile" << false;
        QTest::newRow("moved to another disk") << "UseMoveFile" << true;
    }

    void readOnlyTargetFolderChangesNothing()
    {
        QFETCH(QString, handling);
        QFETCH(bool, targetElsewhere);
        const Sandbox from;
        const Sandbox to(targetElsewhere ? Sandbox::Other : Sandbox::Usual);
        const Tree before = filesNamed({"a", "b/", "b/c"});
        from.add(before);
        lock(handling.isEmpty() ? from : to);

        JobRun job;
        QCOMPARE(job.run(from, {"a", "b"}, withNames({"x", "y"}, handledBy(handling, to))),
                 QStringList({NoPermission, NoPermission}));
        QCOMPARE(from.tree(), before);
        QCOMPARE(to.tree(), Tree());
        QCOMPARE(job.config.tree(), workFolderAfter(handling));
    }
};

QTEST_GUILESS_MAIN(TestAccess)
#include "tst_access.moc"
