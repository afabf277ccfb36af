#include "engine/JobRun.h"
#include "platform/Errors.h"
#include "support/Faults.h"

#include <QRegularExpression>

#include <optional>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

const QString Taken = "Not renamed: the name is taken";

/// Sandbox::tree() with the permissions, date and attributes of each item, which a copy must keep too.
Tree snapshot(const Sandbox &folder)
{
    Tree tree = folder.tree();
    for (auto [path, content] : tree.asKeyValueRange()) {
        const Path item = folder.path(path);
        struct stat status = {};
        ::lstat(item.c_str(), &status);
        content += QByteArray(" [mode ") + QByteArray::number(status.st_mode & ALLPERMS, 8) + " time "
                   + QByteArray::number(qint64(status.st_mtim.tv_sec)) + "]";
        if (S_ISLNK(status.st_mode))
            continue;
        std::array<char, 256> value = {};
        const ssize_t size = ::lgetxattr(item.c_str(), "user.tag", value.data(), value.size());
        if (size >= 0)
            content += " [tag " + QByteArray(value.data(), size) + "]";
    }
    return tree;
}

bool isInside(const QByteArray &path, const QByteArray &item)
{
    return path == item || path == item + '/' || path.startsWith(item + '/');
}

/// \a item with all that it holds, under the name \a name.
Tree moved(const Tree &tree, const QByteArray &item, const QByteArray &name)
{
    Tree result;
    for (const auto [path, content] : tree.asKeyValueRange()) {
        if (isInside(path, item))
            result[name + path.sliced(item.size())] = content;
    }
    return result;
}

Tree without(Tree tree, const QByteArray &item)
{
    tree.removeIf([&](auto entry) { return isInside(entry.key(), item); });
    return tree;
}

Tree withoutTags(Tree tree)
{
    for (QByteArray &content : tree)
        content.replace(" [tag blue]", "");
    return tree;
}

Tree visible(Tree tree)
{
    tree.removeIf([](auto entry) { return entry.key().startsWith(".tobrindel-"); });
    return tree;
}

/// A failure that is likely for the call: a full disk where something is written, else a refusal or a broken disk.
int errorFor(std::string_view call)
{
    for (const std::string_view writes : {"write", "mkdirat", "symlinkat", "mknodat", "fsetxattr"}) {
        if (call == writes)
            return ENOSPC;
    }
    return call == "openat" || call == "faccessat" ? EACCES : EIO;
}

enum class Handling { InPlace, Copy, Move };

/// One job, whose steps are failed in turn.
struct Operation
{
    Handling handling = Handling::InPlace;
    bool toOtherDisk = false;
    Tree items;
    QByteArrayList listed; ///< in the order of the rows
    QStringList names;
    QList<std::pair<QByteArray, mode_t>> modes;
    Tree replaced = {};         ///< files in the target folder, which the user agrees to have replaced
    bool fromOtherDisk = false; ///< the items lie on another disk than the target folder and the work folder
    int longestFault = 1;       ///< a fault that begins at a delete lasts up to so many calls
};

/// The lead, the reason and the name of a row's text such as "Source not removed (no space left): x".
struct Told
{
    QString lead;
    QString reason;
    QString name;
};

std::optional<Told> toldOf(const QString &text)
{
    static const QRegularExpression form("^(.+?) \\((.+)\\): ([^()]+)$");
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    return Told{match.captured(1), match.captured(2), match.captured(3)};
}

void prepare(const Sandbox &folder, const Operation &operation)
{
    folder.add(operation.items);
    for (const auto &[item, mode] : operation.modes)
        ::chmod(folder.path(item).c_str(), mode);
    const auto stamp = [&](const QByteArray &item) {
        const timespec times[] = {{1000, 0}, {1000, 0}};
        ::utimensat(AT_FDCWD, folder.path(item).c_str(), times, AT_SYMLINK_NOFOLLOW);
    };
    for (const QByteArray &item : operation.items.keys())
        stamp(item);
    // A folder's date goes last, since what is made in it changes it.
    for (const QByteArray &item : operation.items.keys()) {
        if (item.endsWith('/'))
            stamp(item);
    }
    ::setxattr(folder.path("a").c_str(), "user.tag", "blue", 4, 0);
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestFaultSteps : public QObject
{
    Q_OBJECT

private slots:
    void everyFailedStepIsToldAndUndone_data()
    {
        QTest::addColumn<Operation>("operation");
        const Tree items = {{"a", "photo"}, {"d/", ""}, {"d/f", "inner"}, {"d/l", "-> f"}};
        const QByteArrayList listed = {"a", "d"};
        const QStringList names = {"x", "y"};
        QTest::newRow("rename in place") << Operation{
            Handling::InPlace, false,           {{"a", "photo"}, {"b", "other"}, {"c", "third"}, {"d/", ""}},
            {"a", "b", "c"},   {"b", "a", "x"}, {}};
        QTest::newRow("copy") << Operation{Handling::Copy, false, items, listed, names, {{"a", 0640}}};
        QTest::newRow("move to another disk") << Operation{Handling::Move, true, items, listed, names, {{"a", 0640}}};
        // A read-only folder is built beside its target, since it could not be moved out of the work folder.
        QTest::newRow("copy beside the target")
            << Operation{Handling::Copy, false, items, listed, names, {{"d", 0555}}};

        // A folder takes a file's place in a step that can be taken back, and faults of several calls reach the
        // file that could neither be deleted nor take its name back. Where the work folder is on another disk than
        // the target, the copy is built beside its target as well.
        const Tree replaced = {{"y", "old"}};
        QTest::newRow("copy onto a file")
            << Operation{Handling::Copy, false, items, listed, names, {}, replaced, false, 4};
        QTest::newRow("copy onto a file beside the target")
            << Operation{Handling::Copy, false, items, listed, names, {{"d", 0555}}, replaced, false, 4};
        QTest::newRow("move onto a file from another disk")
            << Operation{Handling::Move, false, items, listed, names, {}, replaced, true, 4};
        QTest::newRow("move onto a file on another disk")
            << Operation{Handling::Move, true, items, listed, names, {}, replaced, false, 4};
        // On one disk the folder and the file change places, and the file stays under the folder's old name.
        QTest::newRow("move onto a file on the same disk")
            << Operation{Handling::Move, false, items, listed, names, {}, replaced, false, 4};
    }

    void everyFailedStepIsToldAndUndone()
    {
        QFETCH(Operation, operation);
        const auto run = [&](int failedCall, int faultLength, int *calls, QByteArray *failed) {
            const Sandbox home(operation.fromOtherDisk ? Sandbox::Other : Sandbox::Usual);
            const Sandbox target(operation.toOtherDisk ? Sandbox::Other : Sandbox::Usual);
            const Sandbox &destination = operation.handling == Handling::InPlace ? home : target;
            prepare(home, operation);
            target.add(operation.replaced);
            const Tree before = snapshot(home);
            const Tree targetBefore = snapshot(target);

            Changes changes;
            if (operation.handling != Handling::InPlace)
                changes = operation.handling == Handling::Copy ? copyingTo(target.text()) : movingTo(target.text());
            JobRun job;
            if (!operation.replaced.isEmpty())
                job.answers = QList<ReplaceAnswer>(operation.listed.size(), ReplaceAnswer::Replace);
            const WorkingFileList list = JobRun::listOf(home, operation.listed);
            QStringList rows;
            QStringList reasons;
            failed->clear();
            {
                Faults faults;
                faults.beforeAny = [&](std::string_view call, std::string_view) {
                    ++*calls;
                    // A fault of several calls begins at a failed delete, and reaches the steps that mend it.
                    if (*calls == failedCall && faultLength > 1 && call != "unlinkat")
                        failedCall = 0;
                    if (failedCall == 0 || *calls < failedCall || *calls >= failedCall + faultLength)
                        return 0;
                    failed->append(call.data(), call.size()).append(' ');
                    const int error = errorFor(call);
                    reasons.append(reasonText(std::error_code(error, std::generic_category())));
                    return error;
                };
                rows = job.run(list, withNames(operation.names, changes));
            }
            if (reasons.isEmpty())
                return;
            const QByteArray context = "calls " + QByteArray::number(failedCall) + " to "
                                       + QByteArray::number(failedCall + faultLength - 1) + ", " + *failed + ": "
                                       + rows.join(" | ").toUtf8();
            const auto tellsAReason = [&](const QString &text) {
                return std::ranges::any_of(reasons, [&](const QString &reason) { return text.contains(reason); });
            };

            // Each item is whole, where its row says it is, and nothing incomplete has a final name.
            Tree expectedHome = operation.handling == Handling::Copy ? before : Tree();
            Tree expectedTarget = targetBefore;
            Tree targetAfterUndo = targetBefore;
            if (operation.handling != Handling::Copy) {
                expectedHome = before;
                for (const QByteArray &item : operation.listed)
                    expectedHome = without(expectedHome, item);
            }
            Tree restored = before;
            bool partlyRemoved = false;
            bool sourceRemains = false;
            QList<int> keptUnderOldName;
            for (int row = 0; row < rows.size(); ++row) {
                const QByteArray item = operation.listed[row];
                const QByteArray name = operation.names[row].toUtf8();
                const QString &text = rows[row];
                const Tree whole = moved(before, item, item);
                Tree &at = operation.handling == Handling::InPlace ? expectedHome : expectedTarget;
                // The item takes the place of the file that had its name, which Undo does not bring back.
                const auto arrives = [&](const Tree &tree) {
                    if (operation.replaced.contains(name)) {
                        at = without(at, name);
                        targetAfterUndo = without(targetAfterUndo, name);
                    }
                    at.insert(tree);
                };
                const std::optional<Told> told = toldOf(text);
                if (told)
                    QVERIFY2(told->name == name && reasons.contains(told->reason), context.data());
                const QString lead = told ? told->lead : QString();
                if (text == name) {
                    arrives(moved(before, item, name));
                } else if (lead == "Attributes not all copied") {
                    arrives(withoutTags(moved(before, item, name)));
                    if (operation.handling == Handling::Move) {
                        restored = without(restored, item);
                        restored.insert(withoutTags(whole));
                    }
                } else if (text.startsWith("Not renamed: ")) {
                    // The item that should have made way for this one stayed where it was.
                    QVERIFY2(tellsAReason(text) || text == Taken, context.data());
                    const qsizetype called = text.indexOf("; it is now called ");
                    const QByteArray now = called < 0 ? item : text.sliced(called + 19).toUtf8();
                    if (operation.handling != Handling::Copy)
                        expectedHome.insert(moved(before, item, now));
                } else if (lead == "Source not removed") {
                    sourceRemains = true;
                    expectedHome.insert(whole);
                    arrives(moved(before, item, name));
                } else if (lead == "Source only partly removed") {
                    partlyRemoved = true;
                    arrives(moved(before, item, name));
                } else if (lead.startsWith("Replaced file kept as ")) {
                    // Where the user is told to look, the file is whole.
                    const Tree kept = moved(targetBefore, name, lead.sliced(22).toUtf8());
                    arrives(moved(before, item, name));
                    at.insert(kept);
                    targetAfterUndo.insert(kept);
                } else if (lead == "Replaced file kept under the old name") {
                    // The file has the item's name where the item was, so Undo must leave the item where it is.
                    const Tree kept = moved(targetBefore, name, item);
                    arrives(moved(before, item, name));
                    targetAfterUndo.insert(moved(before, item, name));
                    expectedHome.insert(kept);
                    restored = without(restored, item);
                    restored.insert(kept);
                    keptUnderOldName.append(row);
                } else if (lead == "Replaced file left in the work folder") {
                    // It waits in the job's own folder there, which the job deletes, and nowhere else.
                    arrives(moved(before, item, name));
                    const Tree work = job.config.tree();
                    for (const auto [path, content] : work.asKeyValueRange())
                        QVERIFY2(content != operation.replaced.value(name) || path.startsWith(".TempFolder/"),
                                 context.data());
                } else {
                    QFAIL(context.data());
                }
            }
            QVERIFY2(!rows.contains(Taken) || std::ranges::any_of(rows, tellsAReason), context.data());
            const Tree homeAfter = snapshot(home);
            QVERIFY2((partlyRemoved ? visible(homeAfter) : homeAfter) == expectedHome, context.data());
            if (&destination != &home)
                QVERIFY2(snapshot(target) == expectedTarget, context.data());
            QVERIFY2(visible(job.config.tree()) == job.config.tree(), context.data());

            // Undo puts back what was done; a source that stayed keeps its copy from coming back onto it.
            const QStringList undone = job.undo();
            const QByteArray undoContext = context + " / " + undone.join(" | ").toUtf8();
            if (partlyRemoved || sourceRemains)
                return;
            QVERIFY2(snapshot(home) == restored, undoContext.data());
            // A copy that could not be read after it was made might have been changed since, and so it stays.
            bool allUndone = true;
            for (int row = 0; row < undone.size(); ++row) {
                const QString &text = undone[row];
                const QString expected = keptUnderOldName.contains(row) ? "Not undone: the name is taken" : "";
                QVERIFY2(text == expected || text == "Not undone: the copy could not be read when it was made",
                         undoContext.data());
                allUndone = allUndone && text == expected;
            }
            if (allUndone && &destination != &home)
                QVERIFY2(snapshot(target) == targetAfterUndo, undoContext.data());
        };

        int calls = 0;
        QByteArray failed;
        run(0, 1, &calls, &failed);
        QVERIFY(calls > 3);
        for (int faultLength = 1; faultLength <= operation.longestFault; ++faultLength) {
            for (int failedCall = 1; failedCall <= calls; ++failedCall) {
                int counted = 0;
                run(failedCall, faultLength, &counted, &failed);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    void undoOfARingWithAMiddleItemGoneOrStuck_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("undone");
        QTest::addColumn<Tree>("after");
        QTest::newRow("deleted") << true << QStringList({"", "Not undone: the item is gone", ""})
                                 << Tree({{"a", "a"}, {"c", "c"}});
        // The ring cannot turn, and each item stays whole where the job put it.
        QTest::newRow("stuck") << false
                               << QStringList({"Not undone: the name is taken", "Not undone: input/output error",
                                               "Not undone: the name is taken"})
                               << Tree({{"b", "a"}, {"c", "b"}, {"a", "c"}});
    }

    void undoOfARingWithAMiddleItemGoneOrStuck()
    {
        QFETCH(bool, deleted);
        QFETCH(QStringList, undone);
        QFETCH(Tree, after);
        const Sandbox folder;
        folder.add(filesNamed({"a", "b", "c"}));
        JobRun job;
        QCOMPARE(job.run(folder, {"a", "b", "c"}, withNames({"b", "c", "a"})), QStringList({"b", "c", "a"}));
        QCOMPARE(folder.tree(), Tree({{"b", "a"}, {"c", "b"}, {"a", "c"}}));
        Faults faults;
        if (deleted)
            QCOMPARE(::unlink(folder.path("c").c_str()), 0);
        else
            faults.before = [once = true](auto call, auto path) mutable {
                return call == "renameat2" && path == "b" && std::exchange(once, false) ? EIO : 0;
            };
        QCOMPARE(job.undo(), undone);
        QCOMPARE(folder.tree(), after);
    }
};

QTEST_GUILESS_MAIN(TestFaultSteps)
#include "tst_faultsteps.moc"
