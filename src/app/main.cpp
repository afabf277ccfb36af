#include "app/App.h"
#include "platform/ui/Application.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SingleInstance.h"

#include <QIcon>

#include <filesystem>
#include <span>
#include <tuple>

#include <sys/resource.h>

namespace {

/// A tree is searched and copied with a descriptor for each folder on the way down, so the program takes all that
/// the system lets it have.
void raiseDescriptorLimit()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    std::ignore = ::setrlimit(RLIMIT_NOFILE, &limit);
}

/// The items that the arguments name, as absolute paths. One that is gone is left out; one that can not be looked at
/// stays, for the window to tell why.
Paths existingItems(std::span<char *> arguments)
{
    Paths items;
    for (const char *argument : arguments) {
        const auto item = itemPath(argument);
        if (item) {
            items.push_back(*item);
            continue;
        }
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
        if (!isGone(item.error()) && !error)
            items.push_back(absolute);
    }
    return items;
}

} // namespace

int main(int argc, char **argv)
{
    raiseDescriptorLimit();
    // Every argument is a path. Qt sees none, or it would take a file called "-style" for an option.
    int qtArgumentCount = std::min(argc, 1);
    const Paths items = existingItems(std::span(argv, argc).subspan(qtArgumentCount));

    Application application(qtArgumentCount, argv);
    Application::setApplicationName("Tobrindel");
    Application::setApplicationVersion(TOBRINDEL_VERSION);
    Application::setDesktopFileName("tobrindel");
    Application::setWindowIcon(picture("tobrindel.png"));

    const Path preferences = preferencesFolder();
    SingleInstance instance(preferences);
    switch (instance.claim(items)) {
    case SingleInstance::First: break;
    case SingleInstance::HandedOver: return EXIT_SUCCESS;
    case SingleInstance::NoAnswer:
        showMessage(nullptr, "Tobrindel is already running, but does not answer.");
        return EXIT_FAILURE;
    }

    App app(preferences);
    QObject::connect(&instance, &SingleInstance::launched, &app, &App::openDocuments);
    QObject::connect(&app, &App::quitting, &instance, &SingleInstance::stopAnswering);
    QObject::connect(&application, &Application::terminationRequested, &app, &App::quit);
    QObject::connect(&app, &App::finished, &application, [] { Application::exit(EXIT_SUCCESS); });
    application.catchTerminationSignals();
    if (!items.empty())
        app.openDocuments(items);
    // From inside the event loop, so that the program can be quit even while a start-up message is showing.
    QMetaObject::invokeMethod(&app, &App::Event_Open, Qt::QueuedConnection);
    return Application::exec();
}
