#include "platform/ui/Application.h"

#include "platform/ui/Prompts.h"

#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <sys/eventfd.h>

namespace {

int terminationEvent = -1;

void noteTermination(int)
{
    const int interruptedError = errno;
    ::eventfd_write(terminationEvent, 1);
    errno = interruptedError;
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The windows' colours are fixed, and a dark theme would put light text on them.
    setStyle("Fusion");
    QPalette light(QColor(239, 239, 239), QColor(239, 239, 239));
    light.setColor(QPalette::Highlight, {48, 140, 198});
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::Mid, {184, 184, 184});
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        light.setColor(QPalette::Disabled, role, {160, 160, 160});
    setPalette(light);
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        if (QThread::currentThread() != thread())
            throw;
        showMessage(activeWindow(), "An unexpected error occurred: " + QString::fromLocal8Bit(failure.what()));
        return true;
    }
}

void Application::catchTerminationSignals()
{
    terminationEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (terminationEvent < 0)
        return;
    auto *notifier = new QSocketNotifier(terminationEvent, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        if (eventfd_t count = 0; ::eventfd_read(terminationEvent, &count) == 0)
            emit terminationRequested();
    });

    struct sigaction action = {};
    action.sa_handler = noteTermination;
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}
