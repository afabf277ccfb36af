// Drives the built program on a display of its own, under a window manager, with real input.

#include "presets/PresetFile.h"
#include "presets/PresetFolder.h"
#include "presets/StatusFile.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QProcess>

#include <memory>

#include <sys/stat.h>

namespace {

constexpr int Patience = 60'000;

/// A process that ends with its scope.
class Process : public QProcess
{
public:
    Process(const QString &program, const QStringList &arguments = {}, const QString &folder = {})
    {
        setProcessChannelMode(ForwardedErrorChannel);
        setWorkingDirectory(folder);
        start(program, arguments);
    }

    ~Process() override
    {
        terminate();
        waitForFinished(5000);
    }

    bool succeeds()
    {
        waitForFinished(Patience);
        return state() == NotRunning && error() == UnknownError && exitCode() == 0;
    }

    QByteArray nextLine()
    {
        while (!canReadLine() && waitForReadyRead(Patience)) {
        }
        return readLine().trimmed();
    }
};

QString xdotool(const QString &command)
{
    QProcess tool;
    tool.startCommand("xdotool " + command);
    tool.waitForFinished(Patience);
    return tool.readAllStandardOutput().trimmed();
}

bool eventually(const std::function<bool()> &condition)
{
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
    const QString wanted = QString::number(owner.processId()) + '\n' + title;
    QString window;
    if (!eventually([&] {
            window = xdotool("getactivewindow");
            return xdotool(QString("getwindowpid %1 getwindowname %1").arg(window)) == wanted
                   && visibleWindows(owner).contains(window);
        }))
        QTest::qFail(qPrintable("No window " + title), __FILE__, __LINE__);
    return window;
}

void click(const QString &window, int x, int y)
{
    xdotool(QString("mousemove --window %1 %2 %3 click 1").arg(window).arg(x).arg(y));
}

/// Clicks at \a x, \a y to open a popup, presses \a keys in it, and waits until it has closed. Keys that went ahead of
/// the popup would reach the window under it, and a click that went ahead of its closing would reach the popup.
bool choose(const QProcess &owner, const QString &window, int x, int y, const QString &keys)
{
    const qsizetype closed = visibleWindows(owner).size();
    click(window, x, y);
    if (!eventually([&] { return visibleWindows(owner).size() > closed; }))
        return false;
    xdotool("key " + keys);
    return eventually([&] { return visibleWindows(owner).size() == closed; });
}

QString geometryOf(const QString &window)
{
    return xdotool("getwindowgeometry " + window).section('\n', 1);
}

} // namespace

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
        QVERIFY(!presets.prepare());
        QVERIFY(!SavePref(presets.fileOf(DefaultSet), factorySettings(changes)));
    }

    /// Starts the program and kills it, which leaves \a lock, its lock file, behind as it was.
    void killAnInstance(QFile &lock)
    {
        const QDir runtime(m_runtime.text());
        const QStringList earlierLocks = runtime.entryList({"tobrindel-*.lock"});
        Process killed(TOBRINDEL);
        awaitWindow(killed, "Tobrindel");
        QStringList locks = runtime.entryList({"tobrindel-*.lock"});
        locks.removeIf([&](const QString &name) { return earlierLocks.contains(name); });
        QCOMPARE(locks.size(), 1);
        killed.kill();
        QVERIFY(killed.waitForFinished(Patience));
        lock.setFileName(runtime.filePath(locks.first()));
        QVERIFY(lock.exists());
    }

    /// Presses a key until \a done holds. Nothing outside the program tells when it is ready for that key.
    static bool pressUntil(const QString &key, const std::function<bool()> &done)
    {
        return eventually([&] { return done() || (xdotool("key " + key), false); });
    }

private slots:
    void initTestCase()
    {
        for (const char *variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, m_runtime.path().c_str());
        for (const char *variable : {"WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_SCALE_FACTOR", "QT_IM_MODULE"})
            qunsetenv(variable);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

        m_display.reset(
            new Process("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x900x24", "-dpi", "96", "-noreset"}));
        const QByteArray number = m_display->nextLine();
        QVERIFY(!number.isEmpty());
        qputenv("DISPLAY", ':' + number);
        // Its stock bindings hold a click in a window until the window is raised, and let keys pass meanwhile.
        m_runtime.add(
            {{"openbox.xml", "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><mouse/></openbox_config>"}});
        m_windowManager.reset(
            new Process("openbox", {"--config-file", m_runtime.text("openbox.xml"), "--startup", "echo ready"}));
        QVERIFY(eventually([this] { return m_windowManager->readLine() == "ready\n"; }));
    }

    void init()
    {
        m_config = std::make_unique<Sandbox>();
        qputenv("XDG_CONFIG_HOME", m_config->path().c_str());
    }

    void cleanupTestCase()
    {
        m_windowManager.reset();
        m_display.reset();
    }

    void theWholeRoad()
    {
        const Sandbox photos;
        const Tree before = filesNamed({"a #%.jpg", "b\xff.jpg"});
        photos.add(before);
        const QString uri = "file://" + photos.text();
        Process fileManager(DRAG_SOURCE, {uri + "/a%20%23%25.jpg", uri + "/b%FF.jpg"});
        const QString source = awaitWindow(fileManager, "Drag source");

        auto program = std::make_unique<Process>(TOBRINDEL);
        QString window = awaitWindow(*program, "Tobrindel");
        xdotool("mousemove --window " + source + " 50 50 mousedown 1");
        QVERIFY(eventually([&, step = 0]() mutable {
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
        const Tree renamed = {{"Trip-a #%.jpg", "a #%.jpg"}, {"Trip-b\xff.jpg", "b\xff.jpg"}};
        QVERIFY(eventually([&] { return pathExists(photos.path("Trip-b\xff.jpg")); }));
        QCOMPARE(photos.tree(), renamed);
        QVERIFY(pressUntil("ctrl+z", [&] { return pathExists(photos.path("a #%.jpg")); }));
        QCOMPARE(photos.tree(), before);

        const QString placed = geometryOf(window);
        xdotool("windowmove " + window + " 200 300");
        QVERIFY(eventually([&] { return geometryOf(window) != placed; }));
        const QString geometry = geometryOf(window);
        xdotool("key ctrl+q");
        QVERIFY(program->succeeds());

        program = std::make_unique<Process>(TOBRINDEL, QStringList(photos.text()));
        window = awaitWindow(*program, "Tobrindel");
        // The window manager may still be fitting the window into its frame.
        eventually([&] { return geometryOf(window) == geometry; });
        QCOMPARE(geometryOf(window), geometry);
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
        QVERIFY(Process(prefix.text("bin/tobrindel"), {"-style", "b.jpg", "", "--help"}, photos.text()).succeeds());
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
            QCOMPARE(::chmod(photos.path("locked").c_str(), S_IRUSR | S_IWUSR), 0);
            Process program(TOBRINDEL, launched);
            // The message is the second window; the program neither renames nor quits meanwhile.
            QVERIFY(eventually([&] { return visibleWindows(program).size() >= 2; }));
            QCOMPARE(program.state(), QProcess::Running);
            program.terminate();
            QVERIFY(program.succeeds());
            QCOMPARE(::chmod(photos.path("locked").c_str(), S_IRWXU), 0);
            QCOMPARE(photos.tree(), before);
        } else {
            QVERIFY(Process(TOBRINDEL, launched).succeeds());
            Tree renamed = before;
            renamed.remove(item);
            renamed.remove("short.txt");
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
        if (QTest::currentTestFailed())
            return;
        if (rewritten)
            QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate) && lock.write(content) == content.size());
        lock.close();

        const Sandbox photos;
        photos.add(filesNamed({"a", "b"}));
        saveDefaultSet({{"QuitAfterJob", "True"}});
        QVERIFY(Process(TOBRINDEL, {photos.text("a"), photos.text("b")}).succeeds());
        QCOMPARE(photos.tree(), Tree({{"01", "a"}, {"02", "b"}}));
    }

    void launchesAtOnceOverALeftLockMakeOneInstance()
    {
        QFile lock;
        killAnInstance(lock);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(lock.resize(0));

        std::vector<std::unique_ptr<Process>> launches;
        for (int count = 0; count < 4; ++count)
            launches.push_back(std::make_unique<Process>(TOBRINDEL));
        const auto running = [&] {
            return std::ranges::count_if(launches,
                                         [](const auto &launch) { return launch->state() != QProcess::NotRunning; });
        };
        QVERIFY(eventually([&] { return running() == 1; }));
        for (const auto &launch : launches) {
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
        QVERIFY(Process("sh", {"-c", "exec \"$0\" a* b", TOBRINDEL}, photos.text()).succeeds());
        QVERIFY(pressUntil("ctrl+r", [&] { return pathExists(photos.path("01")); }));

        // The job now waits for the answer whether to replace "02".
        QVERIFY(eventually([] { return xdotool("search --onlyvisible --class Tobrindel").contains('\n'); }));
        first.terminate();
        QVERIFY(first.succeeds());
        QCOMPARE(photos.tree(), Tree({{"01", "a\xff"}, {"b", "b"}, {"02", "02"}}));
        QVERIFY(StatusFile(m_config->path()).read()->windowPosition);
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
