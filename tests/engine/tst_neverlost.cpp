/*
 * Runs random rename, copy and move jobs over small trees while system calls fail, the job is
 * stopped or its process is killed, and checks that no content is lost. A Scenario derives trees,
 * items and settings from a seed, and the tests go on drawing from its generator, so the order of
 * the draws decides what a seed stands for. Contents are recorded before the job and compared
 * after it, and in the first test once more after the undo.
 */
#include "engine/JobRun.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "support/Faults.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/wait.h>

namespace {

/// Few and awkward, so that they collide all the time.
const QByteArrayList Names = {"a", "A", "b", "01", "02", " ", "é", "e\xcc\x81", "\xff", "-rf", "%41", "<b>"};

/// A random job over a random tree, the same for the same seed.
struct Scenario
{
    explicit Scenario(quint32 seed)
        : random(seed)
        , draws(seed)
        , other(Sandbox::Other)
    {
        Tree tree = filesNamed({"to/"});
        populate(tree, "", 2);
        populate(tree, "to/", 1);
        home.add(tree);
        for (int count = 0; count < 3; ++count)
            other.add({{pick(Names), "stranger " + QByteArray::number(count)}});

        for (const QByteArray &item : tree.keys()) {
            // Of the seven choices one leaves the item out and one lists it twice, so jobs also
            // meet duplicates, and folders together with what is in them.
            for (int times = pick<int>({0, 1, 1, 1, 1, 1, 2}); times > 0; --times)
                items.append(item);
        }
        QStringList names;
        while (names.size() < items.size())
            names.append(decodeName(pick(Names).toStdString()));
        const QString target = pick<QString>({home.text("to"), other.text()});
        Changes changes = pick<Changes>({{}, copyingTo(target), movingTo(target)});
        changes["OFDate"] = pick<QString>({"True", "False"});
        // Random names from so few that they are often taken, and sometimes all of them.
        changes["RandomRangeU_"] = "0";
        changes["RandomRangeO_"] = "3";
        settings = withNames(names, changes);
        settings.RenameMenuIndex = pick<QString>({"24", "24", "24", "0", "12", "13", "5", "6"});
        // The bound of bounded() is exclusive, hence the 1: for 0 and 3 it draws 0 to 3. The
        // function holds this scenario, so the destructor has to clear it.
        setRandomSource([this](int low, int high) { return low + int(draws.bounded(high - low + 1)); });
    }

    ~Scenario() { setRandomSource({}); }
    Q_DISABLE_COPY_MOVE(Scenario)

    void populate(Tree &tree, const QByteArray &folder, int depth)
    {
        for (const QByteArray &name : Names) {
            // At depth 2 a 0 gives a folder, 1 a link, 2 to 5 a file and the rest nothing. At
            // depth 1 a 0 gives a file instead, which ends the recursion.
            const int kind = random.bounded(10);
            if (kind == 0 && depth > 1) {
                tree[folder + name + '/'] = "";
                populate(tree, folder + name + '/', depth - 1);
            } else if (kind < 6) {
                tree[folder + name] = (kind == 1 ? "-> " : "content of ") + folder + name;
            }
        }
    }

    template <typename Value>
    Value pick(const QList<Value> &values)
    {
        return values[random.bounded(values.size())];
    }

    // Unlike contents(), this leaves nothing out, so comparing it after an undo also finds
    // left-over files and wrong names.
    std::pair<Tree, Tree> trees() const { return {home.tree(), other.tree()}; }

    /// What the files and links hold, less those that are hidden because they are unfinished.
    QSet<QByteArray> contents() const
    {
        // A set counts a text once, however many files hold it: a finished copy changes nothing,
        // while a half-written file adds a text and fails the comparison.
        QSet<QByteArray> contents;
        for (const Tree &tree : {home.tree(), other.tree()}) {
            for (const auto [path, content] : tree.asKeyValueRange()) {
                if (!path.endsWith('/') && !path.contains(".tobrindel-"))
                    contents.insert(content);
            }
        }
        return contents;
    }

    QRandomGenerator random;
    QRandomGenerator draws; ///< apart, so that the job's draws change none of the test's
    Sandbox home;
    Sandbox other;
    QByteArrayList items;
    RenameSettings settings;
};

void addSeeds(quint32 count)
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= count; ++seed)
        QTest::addRow("%u", seed) << seed;
}

} // namespace

class TestNeverLost : public QObject
{
    Q_OBJECT

private slots:
    void stoppedOrFailedJobLosesNothingAndUndoes_data() { addSeeds(400); }

    void stoppedOrFailedJobLosesNothingAndUndoes()
    {
        QFETCH(quint32, seed);
        Scenario scenario(seed);
        const auto before = scenario.trees();
        const auto contents = scenario.contents();

        JobRun job;
        // Starting from 3 it answers true, true, false. Starting from 0 it drops below zero at
        // once and does not stop the job.
        job.goesOn = [left = scenario.random.bounded(60)]() mutable { return --left != 0; };
        Faults faults;
        faults.lacksRenameFlags = scenario.random.bounded(3) == 0;
        faults.lacksHardLinks = scenario.random.bounded(2) == 0;
        // Calls fail far enough apart for the clean-up after one failure to succeed.
        faults.before = [calls = scenario.random.bounded(40)](auto call, auto path) mutable {
            // Removing anything but one of the Names is taken for clean-up, which neither fails
            // nor counts. If calls starts at 38, the second other call fails, then every 40th
            // after it.
            const bool cleansUp = call == "unlinkat" && !Names.contains(QByteArray(path.data(), path.size()));
            return !cleansUp && ++calls % 40 == 0 ? EIO : 0;
        };
        const QStringList rows = job.run(scenario.home, scenario.items, scenario.settings);
        faults.before = {};

        QCOMPARE(scenario.contents(), contents);
        for (const RowResult &result : job.journal.results)
            QVERIFY(!result.isRenamed() || statusOf({job.journal.sources.folders.path(result.place)}));

        const QStringList undone = job.undo();
        QCOMPARE(scenario.contents(), contents);
        // A source that could not be removed remains beside its target, so the exact trees are
        // compared just for jobs without such a row.
        if (rows.filter(QRegularExpression("^Source (not|only partly) removed")).isEmpty()) {
            QCOMPARE(undone.filter("Not undone"), QStringList());
            QCOMPARE(scenario.home.tree(), before.first);
            QCOMPARE(scenario.other.tree(), before.second);
        }
    }

    void killedJobLeavesEveryItemWhole_data() { addSeeds(150); }

    void killedJobLeavesEveryItemWhole()
    {
        QFETCH(quint32, seed);
        Scenario scenario(seed);
        const auto contents = scenario.contents();
        // Drawn before the fork, because the parent needs both values for its last check.
        const bool lacksRenameFlags = scenario.random.bounded(3) == 0;
        const bool lacksHardLinks = scenario.random.bounded(2) == 0;
        JobRun job;

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            Faults faults;
            faults.lacksRenameFlags = lacksRenameFlags;
            faults.lacksHardLinks = lacksHardLinks;
            faults.before = [left = scenario.random.bounded(1, 30)](auto, auto) mutable {
                return --left == 0 ? ::raise(SIGKILL) : 0;
            };
            job.run(scenario.home, scenario.items, scenario.settings);
            // The undo goes on with the same count, so the kill may hit it too. If the count
            // outlasts both, the raise below still keeps the child from running the destructors of
            // the sandboxes it shares with the parent.
            job.undo();
            ::raise(SIGKILL);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WTERMSIG(status), SIGKILL);

        // Where a name can be claimed by nothing else, an empty stand-in holds it until the item takes its place.
        QSet<QByteArray> left = scenario.contents();
        // No scenario starts with an empty file, so leaving out the empty text hides no loss.
        if (lacksRenameFlags && lacksHardLinks)
            left.remove("");
        QCOMPARE(left, contents);
    }
};

QTEST_GUILESS_MAIN(TestNeverLost)
#include "tst_neverlost.moc"
