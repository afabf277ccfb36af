// Times the real main window, taking turns with bare baselines that do the same work on the same files.

#include "app/App.h"
#include "mainwindow/MainWin.h"
#include "platform/ui/Application.h"
#include "presets/PresetFile.h"
#include "presets/PresetKeyTable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <dirent.h>

namespace {

using Names = std::vector<std::string>;

// Ends the whole run through qFatal when the condition is false, so the callers go on without
// handling errors, and no figures are printed from a step that failed.
void require(bool condition, const char *what)
{
    if (!condition)
        qFatal("The benchmark failed: %s", what);
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Sorts its own copy, so the caller's rounds keep their order. There must be at least one value.
// Of 9 rounds it takes index 4, the middle one, and of an even number the upper of the two middle
// ones.
double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Milliseconds of the same work done by both sides, with one entry for each round.
struct Comparison
{
    std::vector<double> program;
    std::vector<double> baseline;
};

/// Prints the figures, each with the bound that it must keep, and marks those that are over it.
class Report
{
public:
    Report() { std::printf("%-34s %12s %12s %9s %8s\n", "medians", "Tobrindel", "baseline", "ratio", "at most"); }

    // Divides the median by the median rather than averaging the ratios of the rounds, so one
    // disturbed round hardly counts. With 120 ms against 100 ms the ratio is 1.2, which keeps a
    // bound of 1.3.
    void ratio(const char *work, const Comparison &comparison, double most)
    {
        const double program = median(comparison.program);
        const double baseline = median(comparison.baseline);
        std::printf("%-34s %9.1f ms %9.1f ms %7.2f x", work, program, baseline, program / baseline);
        bound(program / baseline, most, "x", 8);
    }

    /// A figure of its own, with \a decimals digits after the point.
    void figure(const char *work, double value, int decimals, const char *unit, double most)
    {
        std::printf("%-34s %9.*f %-2s", work, decimals, value, unit);
        // The width of 31 spans the two columns that a single figure leaves empty: 13 for the
        // baseline, 10 for the ratio and the usual 8.
        bound(value, most, unit, 31);
    }

    int overCount() const { return m_overCount; }

private:
    // Ends the line that the caller has begun. A value equal to its bound still passes. The exact
    // value is compared and not the printed one, so 1.404 against 1.4 shows as 1.40 and is marked
    // all the same.
    void bound(double value, double most, const char *unit, int width)
    {
        const bool over = value > most;
        m_overCount += over;
        std::printf(" %*s%s\n", width, qPrintable(QString("%1 %2").arg(most).arg(unit)), over ? "  OVER" : "");
    }

    int m_overCount = 0;
};

/// A figure of /proc/self/status, in bytes.
double memoryFigure(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    // Reads word by word up to the label, so the name must include its colon. The stream then
    // stands right before the number. If the label is not found, the stream has failed, the next
    // read changes nothing and the result is 0.
    for (std::string word; status >> word && word != name;) {
    }
    double kibibytes = 0;
    status >> kibibytes;
    return kibibytes * 1024;
}

/// Names as a camera and a user give them, which are too long to be stored without an allocation.
std::string nameOf(const char *lead, int index)
{
    // Counts from one and pads to seven digits: index 41 with OldLead gives
    // "IMG_20261226_0000042.jpg".
    return QString("%1%2.jpg").arg(lead).arg(index + 1, 7, 10, QChar('0')).toStdString();
}

const char OldLead[] = "IMG_20261226_";
const char NewLead[] = "Holiday 2026-";

Names namesOf(const char *lead, int count)
{
    Names names;
    for (int index = 0; index < count; ++index)
        names.push_back(nameOf(lead, index));
    return names;
}

// Renames from[i] to to[i], so both lists need the same length. The names are resolved against one
// open folder, which spares the kernel the walk down the path for each file. RENAME_NOREPLACE
// makes a taken name an error instead of overwriting a file.
void bareRename(const Path &folder, const Names &from, const Names &to, bool backwards)
{
    const auto base = openItem({folder}, O_PATH | O_DIRECTORY);
    for (size_t step = 0; step < from.size(); ++step) {
        // Backwards, three names are taken as 2, 1, 0.
        const size_t index = backwards ? from.size() - 1 - step : step;
        require(::renameat2(base->get(), from[index].c_str(), base->get(), to[index].c_str(), RENAME_NOREPLACE) == 0,
                "rename");
    }
}

// Lists and sorts the names, the least that taking in a folder needs. Each name is copied at once,
// because the next readdir() may overwrite its entry.
void bareListing(const Path &folder)
{
    Names names;
    DIR *stream = ::opendir(folder.c_str());
    while (const dirent *entry = ::readdir(stream))
        names.emplace_back(entry->d_name);
    ::closedir(stream);
    std::sort(names.begin(), names.end());
}

/// The program with a folder of files to work on.
class Bench
{
public:
    Bench(const QString &parentFolder, int fileCount, int fileSize, bool copies)
        : m_root(parentFolder + "/tobrindel-bench-XXXXXX")
        , m_fileCount(fileCount)
    {
        require(m_root.isValid(), "no temporary folder");
        createFiles(fileSize);

        // The prefix and the seven-digit number must yield the very names that nameOf() makes from
        // NewLead, since run() looks for those after the job.
        RenameSettings settings = settingsOf(factoryValues());
        settings.NamePrefix = NewLead;
        settings.NameNummerFormat = "0000000";
        settings.UseCopyFile = copies;
        settings.DefaultTargetFolder = QString::fromStdString(path("copies"));
        const PresetFolder presets(path("config"));
        require(!presets.prepare() && !SavePref(presets.fileOf(DefaultSet), settings), "preset");

        // The files and the preset are in place before the App is built on the same config folder.
        m_app = std::make_unique<App>(path("config"));
        m_app->Event_Open();
        // Event_Open() has started this timer, which would begin a rename by itself once takeIn()
        // has passed items to openDocuments(). That would disturb the measurements, so it is
        // stopped well before its 1.8 seconds are over.
        m_app->findChild<QTimer *>("Timer1")->stop();
        // Lets events run for 300 ms, so that opening the window is not counted in the first
        // measurement.
        QEventLoop firstPaint;
        QTimer::singleShot(300, &firstPaint, &QEventLoop::quit);
        firstPaint.exec();
    }

    Path path(const char *name) const { return m_root.filePath(name).toStdString(); }
    double longestPause() const { return m_longestPause; }

    // repaint() draws at once instead of queueing a paint event, so the time includes showing the
    // new items.
    double takeIn()
    {
        return millisecondsOf([this] {
            m_app->openDocuments({path("files")});
            m_app->mainWindow().repaint();
        });
    }

    double rename() { return run(&MainWin::RenameButton_Action, NewLead); }
    double undo() { return run(&MainWin::Undo, OldLead); }

private:
    void createFiles(int size) const
    {
        std::filesystem::create_directory(path("files"));
        std::filesystem::create_directory(path("copies"));
        // In no particular order, or the folder would list them sorted already.
        std::vector<int> order(m_fileCount);
        // The fixed seed gives the same order on each run, which keeps the figures comparable.
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), QRandomGenerator(1));
        const QByteArray content(size, 'x');
        for (const int index : order) {
            const auto file =
                openItem({childPath(path("files"), nameOf(OldLead, index))}, O_WRONLY | O_CREAT, DEFFILEMODE);
            require(file && !writeAll(file->get(), content), "creating the files");
        }
    }

    /// From the click until the window is ready again.
    double run(void (MainWin::*action)(), const char *expectedLead)
    {
        MainWin &window = m_app->mainWindow();
        QEventLoop loop;
        QElapsedTimer sinceBeat;
        // The timer ticks every 5 ms while the event loop is free. Work that blocks the loop also
        // holds back the tick, so a gap of 60 ms between two beats means that the window did not
        // respond for about that long. The maximum is kept over all runs of this Bench.
        const auto beat = [&] {
            m_longestPause = std::max(m_longestPause, double(sinceBeat.nsecsElapsed()) / 1e6);
            sinceBeat.start();
        };
        QTimer heart;
        heart.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heart, &QTimer::timeout, beat);
        // The signal may also come while the job is still going on, so the loop is left only once
        // the window is no longer busy.
        QObject::connect(&window, &MainWin::stateChanged, &loop, [&] {
            if (!window.isBusy())
                loop.quit();
        });

        heart.start(5);
        sinceBeat.start();
        const double time = millisecondsOf([&] {
            (window.*action)();
            // Without a job under way, nothing might ever end the loop below, and the benchmark
            // would hang.
            require(window.isBusy(), "nothing was started");
            loop.exec();
            window.repaint();
        });
        // Counts the stretch since the last tick too, which includes the final repaint.
        beat();

        // This compares the address of the array and not its text, so callers must pass NewLead
        // itself. Copies appear in their own folder under the new names, while after an undo the
        // old names are looked for among the originals. The first and the last file stand for the
        // rest.
        const bool madeCopies = window.settings().UseCopyFile && expectedLead == NewLead;
        for (const int index : {0, m_fileCount - 1})
            require(pathExists(childPath(path(madeCopies ? "copies" : "files"), nameOf(expectedLead, index))),
                    "wrong names");
        return time;
    }

    QTemporaryDir m_root;
    int m_fileCount;
    std::unique_ptr<App> m_app;
    double m_longestPause = 0;
};

struct RenameTimes
{
    Comparison intake;
    Comparison job;
    Comparison undo;
};

// Each round starts and ends with the old names, which the next one relies on. Baseline and
// program alternate within a round, so that a slow spell of the machine is likely to hit both.
// takeIn() has to come before rename(), which works on the listed items.
RenameTimes timeRenaming(Bench &bench, int fileCount, int rounds)
{
    const Path folder = bench.path("files");
    const Names oldNames = namesOf(OldLead, fileCount);
    const Names newNames = namesOf(NewLead, fileCount);
    RenameTimes times;
    for (int round = 0; round < rounds; ++round) {
        times.job.baseline.push_back(millisecondsOf([&] { bareRename(folder, oldNames, newNames, false); }));
        times.undo.baseline.push_back(millisecondsOf([&] { bareRename(folder, newNames, oldNames, true); }));
        times.intake.baseline.push_back(millisecondsOf([&] { bareListing(folder); }));
        times.intake.program.push_back(bench.takeIn());
        times.job.program.push_back(bench.rename());
        times.undo.program.push_back(bench.undo());
    }
    return times;
}

void measureMillion(Report &report, const QString &folder)
{
    constexpr int Count = 1'000'000;
    Bench bench(folder, Count, 0, false);
    // This comes before all else, so that no freed memory is at hand to hide what the items take.
    const double before = memoryFigure("VmRSS:");
    bench.takeIn();
    bench.rename();
    // VmHWM is the peak of resident memory and does not fall again, so it is read before
    // timeRenaming() builds its own long lists of names. A growth of 400,000,000 bytes would make
    // 400 B per item.
    const double perItem = (memoryFigure("VmHWM:") - before) / Count;
    // Brings back the old names, from which the bare rename in timeRenaming() starts.
    bench.undo();

    report.ratio("rename 1,000,000 in place", timeRenaming(bench, Count, 3).job, 1.4);
    report.figure("peak memory per item at 1,000,000", perItem, 0, "B", 500);
}

void measureHundredThousand(Report &report, const QString &folder)
{
    constexpr int Count = 100'000;
    Bench bench(folder, Count, 0, false);
    const RenameTimes times = timeRenaming(bench, Count, 9);
    report.ratio("rename 100,000 in place", times.job, 1.3);
    report.ratio("undo that job", times.undo, 1.3);
    report.ratio("take in a folder of 100,000", times.intake, 3);
    // Covers the renames and undos of all nine rounds, but not the intake, since run() alone
    // measures pauses.
    report.figure("longest pause of the event loop", bench.longestPause(), 1, "ms", 100);
}

// Compares copying under new names with "cp -a" on the same 2,000 files, 500 MiB in all.
void measureCopying(Report &report, const QString &folder)
{
    Bench bench(folder, 2000, 256 * 1024, true);
    const QStringList arguments = {"-a", QString::fromStdString(bench.path("files")),
                                   QString::fromStdString(bench.path("cp"))};
    Comparison copying;
    for (int round = 0; round < 9; ++round) {
        copying.baseline.push_back(millisecondsOf([&] { require(QProcess::execute("cp", arguments) == 0, "cp"); }));
        // If the target were still there, the next cp would put the folder inside it instead of
        // creating it anew. Removing it is not part of the time.
        std::filesystem::remove_all(bench.path("cp"));
        bench.takeIn();
        copying.program.push_back(bench.rename());
        bench.undo();
    }
    report.ratio("copy 2,000 files of 256 KiB", copying, 1.2);
}

} // namespace

int main(int argc, char **argv)
{
    const Application application(argc, argv);
    // The default is a file system in memory, so the figures do not depend on the speed of a disk.
    const QString folder = Application::arguments().value(1, "/dev/shm");
    // Writes out each line as it ends, even into a pipe, so the finished figures survive if
    // require() aborts later.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Report report;
    // The million comes first, because its memory figure needs a process that has not yet used
    // much memory.
    measureMillion(report, folder);
    measureHundredThousand(report, folder);
    measureCopying(report, folder);
    if (report.overCount() == 0)
        return EXIT_SUCCESS;
    std::printf("Figures over their bounds: %d\n", report.overCount());
    return EXIT_FAILURE;
}
