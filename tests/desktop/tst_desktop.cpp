// Drives the built program on a display of its own, under a window manager, with real input.

#include "presets/PresetFile.h"
#include "presets/PresetFolder.h"
#include "presets/StatusFile.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>

#include <csignal>
#include <cstddef>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

// The limit of a wait in milliseconds. The waits end as soon as their condition holds, so only a
// failure takes this long.
constexpr int Patience = 60'000;

/// A process that ends with its scope.
class Process : public QProcess
{
public:
    /// \a environment adds to the test's own.
    Process(const QString &program, const QStringList &arguments = {}, const QString &folder = {},
            const QStringList &environment = {})
    {
        // Errors go straight to the test's own error output, while standard output stays readable
        // through nextLine().
        setProcessChannelMode(ForwardedErrorChannel);
        setWorkingDirectory(folder);
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // Splits at the first equals sign only: "ASAN_OPTIONS=verify_asan_link_order=0" sets
        // ASAN_OPTIONS to "verify_asan_link_order=0".
        for (const QString &variable : environment)
            variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
        setProcessEnvironment(variables);
        start(program, arguments);
    }

    ~Process() override
    {
        // Asks for an orderly end first. What still runs after five seconds is killed by the
        // destructor of QProcess.
        terminate();
        waitForFinished(5000);
    }

    bool succeeds()
    {
        // The result of the wait is not used, since it is also false for a process that has
        // already ended. The state, the error and the exit code decide, so a crash, a failed start
        // and a timeout all count as failures.
        waitForFinished(Patience);
        return state() == NotRunning && error() == UnknownError && exitCode() == 0;
    }

    QByteArray nextLine()
    {
        // Waits on while only part of a line has come. If the process ends or the time runs out,
        // the result is what there is, possibly nothing.
        while (!canReadLine() && waitForReadyRead(Patience)) {
        }
        return readLine().trimmed();
    }
};

QString xdotool(const QString &command)
{
    QProcess tool;
    // No shell is involved: the command is split at spaces, so an argument that holds a space
    // would need quotes.
    tool.startCommand("xdotool " + command);
    tool.waitForFinished(Patience);
    return tool.readAllStandardOutput().trimmed();
}

bool eventually(const std::function<bool()> &condition)
{
    // Events are handled between the attempts, which keeps the state and the output of the child
    // processes up to date for the condition.
    return QTest::qWaitFor(condition, Patience);
}

/// The windows of \a owner that show, popups among them.
QStringList visibleWindows(const QProcess &owner)
{
    return xdotool(QString("search --onlyvisible --pid %1").arg(owner.processId())).split('\n', Qt::SkipEmptyParts);
}

/// Waits until a window of \a owner with \a title shows and has the keyboard, and returns its id. The window manager
/// may still name as active a window that has gone, whose id the display may have given to a new one.
QString awaitWindow(const QProcess &owner, const QString &title)
{
    // Both queries below go into one xdotool call that prints a line for each, so the expected
    // output is, for example, "1234\nPreferences".
    const QString wanted = QString::number(owner.processId()) + '\n' + title;
    QString window;
    if (!eventually([&] {
            window = xdotool("getactivewindow");
            return xdotool(QString("getwindowpid %1 getwindowname %1").arg(window)) == wanted
                   && visibleWindows(owner).contains(window);
        }))
        QTest::qFail(qPrintable("No window " + title), __FILE__, __LINE__);
    // The failure is recorded but does not leave the caller. What it gets then is the last active
    // window seen, not the wanted one.
    return window;
}

void click(const QString &window, int x, int y)
{
    // The position counts from the top left corner of the window, so it holds wherever the window
    // manager has put it.
    xdotool(QString("mousemove --window %1 %2 %3 click 1").arg(window).arg(x).arg(y));
}

/// Clicks at \a x, \a y to open a popup, presses \a keys in it, and waits until it has closed. Keys that went ahead of
/// the popup would reach the window under it, and a click that went ahead of its closing would reach the popup.
bool choose(const QProcess &owner, const QString &window, int x, int y, const QString &keys)
{
    // A popup is a visible window of the same process, so a higher count means open and a return
    // to this count means closed.
    const qsizetype closed = visibleWindows(owner).size();
    click(window, x, y);
    if (!eventually([&] { return visibleWindows(owner).size() > closed; }))
        return false;
    xdotool("key " + keys);
    return eventually([&] { return visibleWindows(owner).size() == closed; });
}

/// The environment that preloads the library that stops the program at chosen system calls, with \a stops.
QStringList stoppedAt(const QStringList &stops)
{
    // The sanitizers' runtime would refuse to come after it.
    return QStringList({"LD_PRELOAD=" STOPS, "ASAN_OPTIONS=verify_asan_link_order=0"}) + stops;
}

/// True while \a process is stopped by a signal.
bool isStopped(const QProcess &process)
{
    QFile status(QString("/proc/%1/stat").arg(process.processId()));
    // The state letter follows the name in parentheses, as in "1234 (name) T 1", so the text after
    // the first ") " begins with it.
    return status.open(QIODevice::ReadOnly) && QString::fromLatin1(status.readAll()).section(") ", 1).startsWith(u'T');
}

void resume(const QProcess &process)
{
    ::kill(pid_t(process.processId()), SIGCONT);
}

/// True when another process holds the lock on the file \a lock, which must be a file of its own.
bool isHeld(const QFile &lock)
{
    const int file = ::open(QFile::encodeName(lock.fileName()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // This is an open file of its own, so flock() conflicts with a lock held through another one.
    // If the attempt gains the lock, the close below gives it up again. A link is refused by
    // O_NOFOLLOW and counts as not held.
    const bool held = file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (file >= 0)
        ::close(file);
    return held;
}

/// True when another process holds the name of \a lock in the namespace of local sockets.
bool isHeldAsName(const QFile &lock)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFileInfo(lock).fileName().toUtf8();
    // The zero byte that stays in front puts the name into the abstract namespace, where no file
    // is made.
    std::copy(name.begin(), name.end(), address.sun_path + 1);
    // The length is part of an abstract name, so it must end with the last character: a name of 10
    // bytes gives 2 + 1 + 10 = 13. Counting the zeros that follow would ask for another name.
    const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const bool held = ::bind(socket, reinterpret_cast<const sockaddr *>(&address), size) != 0 && errno == EADDRINUSE;
    ::close(socket);
    return held;
}

QString geometryOf(const QString &window)
{
    // Leaves out the first line, which holds the window id. What remains is the position and the
    // size, with the size at the end.
    return xdotool("getwindowgeometry " + window).section('\n', 1);
}

} // namespace

// One display, one window manager and one runtime folder serve the whole run, so lock files of
// killed instances stay around for later tests. The configuration folder is new for every test and
// every data row.
class TestDesktop : public QObject
{
    Q_OBJECT

    Sandbox m_runtime;
    std::unique_ptr<Process> m_display;
    std::unique_ptr<Process> m_windowManager;
    std::unique_ptr<Sandbox> m_config;

    void saveDefaultSet(const Changes &changes)
    {
        const PresetFolder presets(m_config->path());
        // prepare() makes the folder that the preset is then saved in, so it has to come first.
        // Both calls return something that counts as true when they fail.
        QVERIFY(!presets.prepare());
        QVERIFY(!SavePref(presets.fileOf(DefaultSet), factorySettings(changes)));
    }

    /// Starts the program and kills it, which leaves \a lock, its lock file, behind as it was.
    void killAnInstance(QFile &lock)
    {
        const QDir runtime(m_runtime.text());
        // Earlier tests may have left locks in the shared runtime folder, so the new one is found
        // by taking away those that were there before the start.
        const QStringList earlierLocks = runtime.entryList({"tobrindel-*.lock"});
        Process killed(TOBRINDEL);
        awaitWindow(killed, "Tobrindel");
        QStringList locks = runtime.entryList({"tobrindel-*.lock"});
        locks.removeIf([&](const QString &name) { return earlierLocks.contains(name); });
        QCOMPARE(locks.size(), 1);
        // SIGKILL can not be handled, so the instance has no chance to remove its lock.
        killed.kill();
        QVERIFY(killed.waitForFinished(Patience));
        lock.setFileName(runtime.filePath(locks.first()));
        QVERIFY(lock.exists());
    }

    /// Presses a key until \a done holds. Nothing outside the program tells when it is ready for that key.
    static bool pressUntil(const QString &key, const std::function<bool()> &done)
    {
        // The condition is tested before each press, and the comma expression then gives false to
        // ask for another round. The key can therefore arrive more than once, so it has to be one
        // that does no harm when repeated.
        return eventually([&] { return done() || (xdotool("key " + key), false); });
    }

private slots:
    void initTestCase()
    {
        // The processes started later inherit these, so the program works in the sandbox and not
        // among the files of whoever runs the tests.
        for (const char *variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, m_runtime.path().c_str());
        for (const char *variable : {"WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_SCALE_FACTOR", "QT_IM_MODULE"})
            qunsetenv(variable);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

        // The server picks a free display number and writes it to its standard output once it
        // accepts clients, so reading the line is also the wait for it. The fixed resolution keeps
        // the click positions valid, and -noreset keeps the server going when its last client
        // leaves.
        m_display.reset(
            new Process("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x900x24", "-dpi", "96", "-noreset"}));
        const QByteArray number = m_display->nextLine();
        QVERIFY(!number.isEmpty());
        qputenv("DISPLAY", ':' + number);
        // Its stock bindings hold a click in a window until the window is raised, and let keys pass meanwhile.
        m_runtime.add(
            {{"openbox.xml", "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><mouse/></openbox_config>"}});
        // The startup command prints its line when the window manager is up, and nothing that
        // needs keyboard focus may begin before that.
        m_windowManager.reset(
            new Process("openbox", {"--config-file", m_runtime.text("openbox.xml"), "--startup", "echo ready"}));
        QVERIFY(eventually([this] { return m_windowManager->readLine() == "ready\n"; }));
    }

    void init()
    {
        // Runs before every test and every data row, so presets and status saved by one never
        // reach the next.
        m_config = std::make_unique<Sandbox>();
        qputenv("XDG_CONFIG_HOME", m_config->path().c_str());
    }

    void cleanupTestCase()
    {
        // The window manager is a client of the display and has to end first.
        m_windowManager.reset();
        m_display.reset();
    }

    // One session from end to end: drop files, make a preset, rename, undo, move the window, quit,
    // and start again with what was kept.
    void theWholeRoad()
    {
        const Sandbox photos;
        // The names hold a space, characters with a meaning in URIs, and a byte that is not valid
        // UTF-8. Below, "a%20%23%25.jpg" stands for the first and "b%FF.jpg" for the second.
        const Tree before = filesNamed({"a #%.jpg", "b\xff.jpg"});
        photos.add(before);
        const QString uri = "file://" + photos.text();
        Process fileManager(DRAG_SOURCE, {uri + "/a%20%23%25.jpg", uri + "/b%FF.jpg"});
        const QString source = awaitWindow(fileManager, "Drag source");

        auto program = std::make_unique<Process>(TOBRINDEL);
        QString window = awaitWindow(*program, "Tobrindel");
        xdotool("mousemove --window " + source + " 50 50 mousedown 1");
        QVERIFY(eventually([&, step = 0]() mutable {
            // A drag starts and goes on only while the pointer moves, so x alternates between 101
            // and 100 until the source reports that the program would take a copy.
            xdotool(QString("mousemove --window %1 %2 100").arg(window).arg(100 + ++step % 2));
            return fileManager.canReadLine();
        }));
        QCOMPARE(fileManager.nextLine(), "welcome");
        xdotool("mouseup 1");
        QCOMPARE(fileManager.nextLine(), "copied");

        xdotool("windowactivate --sync " + window + " key ctrl+comma");
        const QString sheet = awaitWindow(*program, "Preferences");
        QVERIFY(choose(*program, sheet, 150, 64, "Down Down Return")); // "Add Prefix"
        click(sheet, 140, 166);
        xdotool("type Trip-");
        click(sheet, 370, 352);
        // The click before this makes the sheet change its size, and the next one aims at a place
        // in the sheet at its new size.
        QVERIFY(eventually([&] { return geometryOf(sheet).endsWith("600x500"); }));
        click(sheet, 510, 404);
        awaitWindow(*program, "Add a Preset");
        xdotool("type Trip");
        xdotool("key Return");
        awaitWindow(*program, "Preferences");
        xdotool("key ctrl+w");
        awaitWindow(*program, "Tobrindel");

        QVERIFY(choose(*program, window, 50, 215, "Down Return"));
        xdotool("key ctrl+r");
        // A tree maps each path to the content of its file, and filesNamed() uses the original
        // name as content. Each pair thus tells which file ended up under the new name.
        const Tree renamed = {{"Trip-a #%.jpg", "a #%.jpg"}, {"Trip-b\xff.jpg", "b\xff.jpg"}};
        QVERIFY(eventually([&] { return pathExists(photos.path("Trip-b\xff.jpg")); }));
        QCOMPARE(photos.tree(), renamed);
        QVERIFY(pressUntil("ctrl+z", [&] { return pathExists(photos.path("a #%.jpg")); }));
        QCOMPARE(photos.tree(), before);

        const QString placed = geometryOf(window);
        // Moved away from where it was first placed, so that the position found after the restart
        // can only come from the saved status.
        xdotool("windowmove " + window + " 200 300");
        QVERIFY(eventually([&] { return geometryOf(window) != placed; }));
        const QString geometry = geometryOf(window);
        xdotool("key ctrl+q");
        QVERIFY(program->succeeds());

        program = std::make_unique<Process>(TOBRINDEL, QStringList(photos.text()));
        window = awaitWindow(*program, "Tobrindel");
        // The window manager may still be fitting the window into its frame.
        eventually([&] { return geometryOf(window) == geometry; });
        // The result of the wait is ignored on purpose: if it ran out, this comparison fails and
        // prints both geometries.
        QCOMPARE(geometryOf(window), geometry);
        // No key is pressed this time: launched with a folder, the program renames by itself, with
        // the preset chosen in the last session.
        QVERIFY(eventually([&] { return pathExists(photos.path("Trip-b\xff.jpg")); }));
        QCOMPARE(photos.tree(), renamed);
    }

    void installedProgramRenamesItsArgumentsAndQuits()
    {
        const Sandbox prefix;
        QVERIFY(Process(CMAKE_COMMAND, {"--install", BUILD_FOLDER, "--prefix", prefix.text()}).succeeds());
        QVERIFY(Process("desktop-file-validate", {prefix.text("share/applications/tobrindel.desktop")}).succeeds());
        QVERIFY(pathExists(prefix.path("share/icons/hicolor/scalable/apps/tobrindel.svg")));

        const Sandbox photos;
        photos.add(filesNamed({"-style", "b.jpg", "other"}));
        saveDefaultSet({{"QuitAfterJob", "True"}});
        // The names are relative to the working folder. "-style" is also an option of Qt that
        // takes a value, but here it must be treated as a file. The empty argument and "--help"
        // name no file in the folder and must not disturb the job.
        QVERIFY(Process(prefix.text("bin/tobrindel"), {"-style", "b.jpg", "", "--help"}, photos.text()).succeeds());
        // The numbers follow the list and the extension stays: "-style" becomes "01", "b.jpg"
        // becomes "02.jpg", and "other", which was not passed, keeps its name.
        QCOMPARE(photos.tree(), Tree({{"01", "-style"}, {"02.jpg", "b.jpg"}, {"other", "other"}}));
        QVERIFY(StatusFile(m_config->path()).read()->windowPosition);
    }

    void launchListsEveryItemOrTellsWhyNot_data()
    {
        QTest::addColumn<QByteArray>("item"); ///< launched after "short.txt"
        QTest::newRow("deeper than any path") << QByteArray();
        QTest::newRow("in a folder that may not be searched") << QByteArray("locked/b");
    }

    void launchListsEveryItemOrTellsWhyNot()
    {
        QFETCH(QByteArray, item);
        const Sandbox photos;
        photos.add(filesNamed({"short.txt"}));
        // An empty item marks the row whose path has to be built at run time.
        if (item.isEmpty())
            item = photos.addDeepFile("top", "file");
        else
            photos.add(filesNamed({item}));
        const Tree before = photos.tree();
        saveDefaultSet({{"QuitAfterJob", "True"}});
        const QStringList launched = {photos.text("short.txt"), photos.text(item)};

        if (item.startsWith("locked/")) {
            if (!permissionsApply())
                QSKIP("Root may search any folder; this runs when the tests run as an ordinary user");
            // Without the right to execute, the folder can be listed but nothing inside can be
            // reached, so the second item can not be examined.
            QCOMPARE(::chmod(photos.path("locked").c_str(), S_IRUSR | S_IWUSR), 0);
            Process program(TOBRINDEL, launched);
            // The message is the second window; the program neither renames nor quits meanwhile.
            QVERIFY(eventually([&] { return visibleWindows(program).size() >= 2; }));
            QCOMPARE(program.state(), QProcess::Running);
            program.terminate();
            QVERIFY(program.succeeds());
            // The rights must come back before the tree is read, since its files could not be
            // reached either.
            QCOMPARE(::chmod(photos.path("locked").c_str(), S_IRWXU), 0);
            QCOMPARE(photos.tree(), before);
        } else {
            QVERIFY(Process(TOBRINDEL, launched).succeeds());
            Tree renamed = before;
            renamed.remove(item);
            renamed.remove("short.txt");
            // Only the last part of the path changes: "file" is cut off and "01" put in its place.
            // The deep file comes first although it was launched second, so "short.txt" becomes
            // "02.txt".
            renamed[item.chopped(qstrlen("file")) + "01"] = "file";
            renamed["02.txt"] = "short.txt";
            QCOMPARE(photos.tree(), renamed);
        }
    }

    void launchTakesOverALockThatNamesNoLiveInstance_data()
    {
        QTest::addColumn<bool>("rewritten");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("left by a killed instance") << false << QByteArray();
        QTest::newRow("empty, from a kill while it was made") << true << QByteArray();
        QTest::newRow("damaged") << true << QByteArray("\xff\n-1\n");
    }

    void launchTakesOverALockThatNamesNoLiveInstance()
    {
        QFETCH(bool, rewritten);
        QFETCH(QByteArray, content);
        QFile lock;
        killAnInstance(lock);
        // A failed check in the helper returns only from the helper, so the test has to leave by
        // itself.
        if (QTest::currentTestFailed())
            return;
        if (rewritten)
            QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate) && lock.write(content) == content.size());
        // Writes out what is still buffered, so that the launch below finds the content on disk.
        lock.close();

        const Sandbox photos;
        photos.add(filesNamed({"a", "b"}));
        saveDefaultSet({{"QuitAfterJob", "True"}});
        // Success means that the launch became the instance, did the job and quit, as there is
        // nobody to hand the files to.
        QVERIFY(Process(TOBRINDEL, {photos.text("a"), photos.text("b")}).succeeds());
        QCOMPARE(photos.tree(), Tree({{"01", "a"}, {"02", "b"}}));
    }

    void launchesAtOnceOverALeftLockMakeOneInstance_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("lock file") << QStringList();
        // Every flock() fails here, so the launches have to settle by other means which of them
        // stays.
        QTest::newRow("no locks on its disk") << stoppedAt({"STOPS_FLOCK_ERROR=" + QString::number(ENOLCK)});
    }

    void launchesAtOnceOverALeftLockMakeOneInstance()
    {
        QFETCH(QStringList, environment);
        QFile lock;
        killAnInstance(lock);
        if (QTest::currentTestFailed())
            return;
        // An empty lock names no instance, so each of the launches has a reason to take it over.
        QVERIFY(lock.resize(0));

        std::vector<std::unique_ptr<Process>> launches;
        // Started without waiting for one another, so that they compete for the lock.
        for (int count = 0; count < 4; ++count)
            launches.push_back(std::make_unique<Process>(TOBRINDEL, QStringList(), QString(), environment));
        const auto running = [&] {
            return std::ranges::count_if(launches,
                                         [](const auto &launch) { return launch->state() != QProcess::NotRunning; });
        };
        // A process that is still starting counts as well, so the number begins at four and the
        // wait ends when three have left.
        QVERIFY(eventually([&] { return running() == 1; }));
        for (const auto &launch : launches) {
            // Those that left must have exited with code 0, which tells a proper hand-over from a
            // crash. The one that stayed must show its window.
            if (launch->state() == QProcess::NotRunning)
                QVERIFY(launch->succeeds());
            else
                awaitWindow(*launch, "Tobrindel");
        }
    }

    void secondLaunchHandsOverAndASignalQuitsInOrder()
    {
        const Sandbox photos;
        photos.add(filesNamed({"a\xff", "b", "02"}));
        Process first(TOBRINDEL);
        awaitWindow(first, "Tobrindel");
        // The shell expands the pattern, so the name with the invalid byte reaches the program as
        // raw bytes and not through a QString. With exec the program takes the place of the shell,
        // and the exit code is its own.
        QVERIFY(Process("sh", {"-c", "exec \"$0\" a* b", TOBRINDEL}, photos.text()).succeeds());
        QVERIFY(pressUntil("ctrl+r", [&] { return pathExists(photos.path("01")); }));

        // The job now waits for the answer whether to replace "02".
        QVERIFY(eventually([] { return xdotool("search --onlyvisible --class Tobrindel").contains('\n'); }));
        first.terminate();
        QVERIFY(first.succeeds());
        // The rename that was done stays, and the one in question is dropped: "b" keeps its name
        // and "02" its content.
        QCOMPARE(photos.tree(), Tree({{"01", "a\xff"}, {"b", "b"}, {"02", "02"}}));
        QVERIFY(StatusFile(m_config->path()).read()->windowPosition);
    }

    void quittingInstanceLeavesTheNextOneItsSocket()
    {
        // Only an unlink() of a path that ends in ".lock" stops the process, so it runs normally
        // until it gives up its lock.
        Process quitting(TOBRINDEL, {}, {}, stoppedAt({"STOPS_STOP_AFTER_UNLINK=.lock"}));
        awaitWindow(quitting, "Tobrindel");
        quitting.terminate();
        QVERIFY(eventually([&] { return isStopped(quitting); }));
        // It has let go of the lock's name, and stands still before it ends.
        Process next(TOBRINDEL);
        awaitWindow(next, "Tobrindel");
        // Continued only now that the next instance has set itself up, so whatever the old one
        // still does at its end happens beside the new one.
        resume(quitting);
        QVERIFY(quitting.succeeds());

        const Sandbox photos;
        photos.add(filesNamed({"a", "b"}));
        awaitWindow(next, "Tobrindel");
        // A launch that ends with success has reached the next instance, which shows that the old
        // one's end did not cut it off.
        QVERIFY(Process(TOBRINDEL, {photos.text("a"), photos.text("b")}).succeeds());
        QVERIFY(pressUntil("ctrl+r", [&] { return pathExists(photos.path("02")); }));
        QCOMPARE(photos.tree(), Tree({{"01", "a"}, {"02", "b"}}));
    }

    void lockFileThatCanNotServeIsMadeAnew_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("unreadable file") << "file" << QStringList();
        QTest::newRow("folder") << "folder" << QStringList();
        QTest::newRow("link to nothing") << "link" << QStringList();
        // With an empty item the lock file stays as it is, and it is the locking itself that
        // fails.
        QTest::newRow("no locks on its disk") << "" << stoppedAt({"STOPS_FLOCK_ERROR=" + QString::number(ENOLCK)});
    }

    void lockFileThatCanNotServeIsMadeAnew()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, environment);
        // The row depends on a file that its owner may not open, and permissions do not hold root
        // back.
        if (item == "file" && ::geteuid() == 0)
            QSKIP("Root opens any file.");
        QFile lock;
        killAnInstance(lock);
        if (QTest::currentTestFailed())
            return;
        if (!item.isEmpty())
            QVERIFY(lock.remove());
        if (item == "file")
            QVERIFY(lock.open(QIODevice::WriteOnly) && lock.setPermissions({}));
        else if (item == "folder")
            QVERIFY(QDir().mkdir(lock.fileName()));
        else if (item == "link")
            QVERIFY(QFile::link(lock.fileName() + ".gone", lock.fileName()));
        lock.close();

        Process first(TOBRINDEL, {}, {}, environment);
        awaitWindow(first, "Tobrindel");
        // Where flock() fails, the instance is to be found by its name among the local sockets.
        // Otherwise it must hold a regular file under the old path, as isHeld() opens neither a
        // link nor a file without rights.
        QVERIFY(item.isEmpty() ? isHeldAsName(lock) : isHeld(lock));
        const Sandbox photos;
        photos.add(filesNamed({"a", "b"}));
        QVERIFY(Process(TOBRINDEL, {photos.text("a"), photos.text("b")}, {}, environment).succeeds());
        awaitWindow(first, "Tobrindel");
        QVERIFY(pressUntil("ctrl+r", [&] { return pathExists(photos.path("02")); }));
        QCOMPARE(photos.tree(), Tree({{"01", "a"}, {"02", "b"}}));
        // And it still answers.
        QVERIFY(Process(TOBRINDEL, {photos.text("01")}, {}, environment).succeeds());
        // Only the main window shows, so the second hand-over has not brought up a message.
        QCOMPARE(visibleWindows(first).size(), 1);
    }

    void handOverThatTheLaunchGaveUpOnIsNotCarriedOut()
    {
        saveDefaultSet({{"AddFiles", "True"}});
        Process first(TOBRINDEL);
        awaitWindow(first, "Tobrindel");
        ::kill(pid_t(first.processId()), SIGSTOP);
        // The signal takes effect a little later, and the next launch must not find an instance
        // that can still answer.
        QVERIFY(eventually([&] { return isStopped(first); }));

        const Sandbox given, later;
        given.add(filesNamed({"a"}));
        later.add(filesNamed({"b"}));
        Process late(TOBRINDEL, {given.text("a")});
        awaitWindow(late, "Tobrindel");
        // The window awaited above belongs to the late launch itself. Return closes it, and the
        // exit code then tells the caller that the files were not taken.
        xdotool("key Return");
        QVERIFY(late.waitForFinished(Patience));
        QCOMPARE(late.exitCode(), EXIT_FAILURE);

        // The paths that the late launch wrote wait in the socket. Drops add to the list, so they would be renamed
        // along with the next launch's.
        resume(first);
        QVERIFY(Process(TOBRINDEL, {later.text("b")}).succeeds());
        awaitWindow(first, "Tobrindel");
        QVERIFY(pressUntil("ctrl+r", [&] { return pathExists(later.path("01")); }));
        QCOMPARE(later.tree(), Tree({{"01", "b"}}));
        QCOMPARE(given.tree(), Tree({{"a", "a"}}));
    }

    void launchThatLockedTheFileOfAQuittingInstanceHandsOver()
    {
        Process quitting(TOBRINDEL);
        awaitWindow(quitting, "Tobrindel");
        const Sandbox photos;
        photos.add(filesNamed({"a", "b"}));
        // Stops with the lock file open but not yet locked, which is the moment between finding an
        // instance and testing whether it lives.
        Process racing(TOBRINDEL, {photos.text("a"), photos.text("b")}, {}, stoppedAt({"STOPS_STOP_BEFORE_FLOCK=1"}));
        // It has opened the lock file of the running instance, which removes it as it quits.
        QVERIFY(eventually([&] { return isStopped(racing); }));
        quitting.terminate();
        QVERIFY(quitting.succeeds());
        // Takes over while the racing launch stands still. That launch still has the old file
        // open, which no longer has a name.
        Process next(TOBRINDEL);
        awaitWindow(next, "Tobrindel");
        resume(racing);
        // The lock on the removed file is free, so gaining it proves nothing. Success here means
        // that the launch went on to hand its files to the new instance and did not stay as a
        // second one.
        QVERIFY(racing.succeeds());
        awaitWindow(next, "Tobrindel");
        QVERIFY(pressUntil("ctrl+r", [&] { return pathExists(photos.path("02")); }));
        QCOMPARE(photos.tree(), Tree({{"01", "a"}, {"02", "b"}}));
    }

    void killAnywhereInTheFirstStartLeavesTheFactoryPreset()
    {
        // The tree that an undisturbed prepare() makes, as the measure for every round. A failure
        // gives an empty tree, which the check below catches.
        const Tree factory = [] {
            const Sandbox config;
            const PresetFolder presets(config.path());
            return presets.prepare() ? Tree() : config.tree();
        }();
        QVERIFY(factory.contains("com.Tobrindel.Presets/Default Set.plist"));
        int killed = 0;
        // The number of calls is not known beforehand, so the loop has no limit. It ends at the
        // first start that outlives its chosen call and shows a window.
        for (int call = 1;; ++call) {
            for (const QString when : {"before", "after"}) {
                const Sandbox config;
                // Replaces the folder from init(), so that every round is a first start in an
                // empty configuration.
                qputenv("XDG_CONFIG_HOME", config.path().c_str());
                Process start(
                    TOBRINDEL, {}, {},
                    stoppedAt({"STOPS_WATCH=" + config.text(), QString("STOPS_KILL=%1:%2").arg(call).arg(when)}));
                QVERIFY(eventually(
                    [&] { return start.state() == QProcess::NotRunning || !visibleWindows(start).isEmpty(); }));
                if (start.state() != QProcess::NotRunning) {
                    // The first start is over before that call.
                    QVERIFY2(killed >= 10, qPrintable(QString::number(killed)));
                    return;
                }
                // The signal must have ended the process. An ordinary exit, even with an error
                // code, would mean that the start failed by itself.
                QCOMPARE(start.exitStatus(), QProcess::CrashExit);
                ++killed;

                const Sandbox photos;
                photos.add(filesNamed({"a"}));
                Process next(TOBRINDEL, {photos.text("a")});
                awaitWindow(next, "Tobrindel");
                Tree made = config.tree();
                // This file is left out, whether or not the start has made it. All else must equal
                // the undisturbed tree, so half-written files left by the kill would fail the
                // comparison.
                made.remove("com.Tobrindel.plist");
                QCOMPARE(made, factory);
                // The instance that followed the kill must also work, so it renames a file with
                // the preset it found or restored.
                QVERIFY2(pressUntil("ctrl+r", [&] { return pathExists(photos.path("01")); }),
                         qPrintable(QString("killed %1 call %2").arg(when).arg(call)));
            }
        }
    }
};

// The test needs only a core application, as it talks to the windows through xdotool. A graphical
// one would need a display before initTestCase() has started it.
QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
