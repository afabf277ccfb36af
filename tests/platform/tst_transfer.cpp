/*
 * Checks that copying and moving a sparse file keeps its content without filling its holes, and
 * that a failed transfer leaves the source in place and nothing at the target. Faults makes chosen
 * system calls fail, and a second Sandbox on another disk forces a move to copy the data. Both
 * tests skip themselves where the file system stores no holes.
 */
#include "platform/Transfer.h"
#include "support/Faults.h"
#include "support/Sandbox.h"

#include <fcntl.h>

namespace {

constexpr off_t MiB = 1024 * 1024;

/// A file of 64 MiB that holds a few KiB of data, at its start and in its middle, and ends in a hole.
QByteArray writeSparseFile(const Path &path)
{
    QByteArray content(64 * MiB, '\0');
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // The second offset is not on a block boundary, so the data begins and ends inside a block.
    // The letter depends on the offset: "a" at 0 and "r" at 20 MiB + 123.
    for (const off_t offset : {off_t(0), 20 * MiB + 123}) {
        const QByteArray data(4096, char('a' + offset % 26));
        content.replace(offset, data.size(), data);
        if (::pwrite(file, data.data(), data.size(), offset) != data.size())
            qFatal("Cannot write %s", path.c_str());
    }
    // Extends the file to its full 64 MiB without writing, which makes the hole at its end.
    if (::ftruncate(file, content.size()) != 0 || ::close(file) != 0)
        qFatal("Cannot size %s", path.c_str());
    return content;
}

blkcnt_t allocatedMiB(const Path &path)
{
    // st_blocks counts units of 512 bytes whatever the block size. The division rounds down, so a
    // few KiB of data count as 0.
    return statusOf({path})->st_blocks * 512 / MiB;
}

} // namespace

class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    void sparseFileKeepsItsHoles_data()
    {
        QTest::addColumn<bool>("moves");
        QTest::addColumn<bool>("findsHoles");
        QTest::addColumn<bool>("otherDisk");
        QTest::newRow("copy") << false << true << true;
        QTest::newRow("move") << true << true << true;
        QTest::newRow("copy on the same disk") << false << true << false;
        QTest::newRow("copy where holes can't be found") << false << false << true;
    }

    void sparseFileKeepsItsHoles()
    {
        QFETCH(bool, moves);
        QFETCH(bool, findsHoles);
        QFETCH(bool, otherDisk);
        const Sandbox from;
        const Sandbox to(otherDisk ? Sandbox::Other : Sandbox::Usual);
        const QByteArray content = writeSparseFile(from.path("image"));
        if (allocatedMiB(from.path("image")) > 1)
            QSKIP("The temporary folder's file system keeps no holes");
        Faults faults;
        // With lseek failing, the copy cannot ask where the holes are and has to manage without. A
        // result of 0 leaves the other calls alone.
        faults.beforeAny = [&](auto call, auto) { return call == "lseek" && !findsHoles ? EINVAL : 0; };

        const Location source = {from.path("image")}, target = {to.path("copy")};
        QVERIFY(moves ? moveItem(source, target, {}).done : bool(copyItem(source, target, {})));
        // Compared as a bool, so that a failure does not try to print 64 MiB.
        QCOMPARE(to.read("copy") == content, true);
        QCOMPARE(statusOf(source).error() == std::errc::no_such_file_or_directory, moves);
        // Where holes cannot be found just the content has to match, not the space used.
        if (findsHoles)
            QCOMPARE(allocatedMiB(to.path("copy")), 0);
    }

    void fileWhoseSizeCannotBeSetIsNotCopied()
    {
        const Sandbox from;
        const Sandbox to(Sandbox::Other);
        writeSparseFile(from.path("image"));
        if (allocatedMiB(from.path("image")) > 1)
            QSKIP("The temporary folder's file system keeps no holes, and so a copy needs no size of its own");
        Faults faults;
        // The file ends in a hole, so writing its data alone leaves it too short. Without
        // ftruncate the copy cannot reach its size and has to be given up.
        faults.fail("ftruncate", EIO);

        const Location source = {from.path("image")}, target = {to.path("copy")};
        const std::error_code failure = make_error_code(std::errc::io_error);
        QCOMPARE(copyItem(source, target, {}).error(), failure);
        const Outcome moved = moveItem(source, target, {});
        QVERIFY(!moved.done);
        QCOMPARE(moved.error, failure);
        QCOMPARE(to.tree(), Tree());
        QVERIFY(statusOf(source));
    }
};

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
