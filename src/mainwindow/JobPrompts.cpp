/*
 * Puts the messages and questions around a job into words and turns the answers into values that
 * the caller can act on. MainWin calls checkSettings, askForTargetFolder and reportUnmadeOrder
 * while it prepares a job. The other two methods answer the JobQuestions interface, through which
 * RenameButtonThread is given this object. The only state is the window that the prompts belong
 * to.
 */
#include "mainwindow/JobPrompts.h"

#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/ui/Prompts.h"

namespace {

QString nameCountMismatch(qsizetype names, int items)
{
    if (names == 0) {
        return "Can not find any name in the name list.\n\nNo name from the Name List File has been loaded.\n\n"
               "Please check the Name List File if it exists.";
    }
    // The first argument fills both places of %1: with 3 names and 5 items, the text advises
    // dropping 3 items.
    return QString("The number of items and names do not match.\n\n"
                   "The number of dropped items are not identical with the number of names in your name list file.\n\n"
                   "The name list contains %1 names but you dropped %2 items to rename.\n"
                   "Please check the name list for the number of names or drop %1 items into the main window.")
        .arg(names)
        .arg(items);
}

} // namespace

JobPrompts::JobPrompts(QWidget *window)
    : m_window(window)
{
}

bool JobPrompts::checkSettings(const RenameSettings &settings, bool presetIsLoaded, int itemCount)
{
    // The first check that fails gives the text, and an empty text means that the settings passed.
    // The count matters only for NameList, where 3 names for 5 items are refused. No names for no
    // items would pass, so the caller has to check for an empty list itself.
    QString refusal;
    if (!presetIsLoaded)
        refusal = "No Preset has been loaded.\n\nPlease choose a Preset, or save one in the Preferences.";
    else if (!settings.mode())
        refusal = "The Preset has an unknown rename mode.\n\nPlease choose a mode in the Preferences and save it.";
    else if (settings.mode() == RenameMode::NameList && settings.ImportFileListArray.size() != itemCount)
        refusal = nameCountMismatch(settings.ImportFileListArray.size(), itemCount);

    if (!refusal.isEmpty())
        showMessage(m_window, refusal);
    return refusal.isEmpty();
}

std::optional<Path> JobPrompts::askForTargetFolder(const Path &workFolder)
{
    // Goes on asking until a folder is usable or the chooser is cancelled, so a folder that is
    // returned has passed isUsableTarget.
    while (const auto folder = chooseFolder(m_window)) {
        if (isUsableTarget(*folder, workFolder))
            return folder;
        showMessage(m_window, "This folder can not be the Default Folder.\n\nPlease choose another one.");
    }
    return {};
}

void JobPrompts::reportUnmadeOrder(const RenameSettings &settings, std::error_code reason)
{
    QString text = "The job could not be started.\n\n";
    if (settings.UseCopyFile || settings.UseMoveFile)
        text += "Default Folder: " + printable(settings.DefaultTargetFolder) + '\n';
    showMessage(m_window, text + "Reason: " + reasonText(reason) + '.');
}

bool JobPrompts::askToContinue()
{
    const QString text = "Do you want to continue with the Resizing process?\n\n"
                         "Click ''Yes'' to continue or ''No'' to cancel the process!";
    return Prompter::current().ask(m_window, {text, Question::Ask, {"Yes", "No"}, 0, 1}) == 0;
}

ReplaceAnswer JobPrompts::askToReplace(const QString &name)
{
    const QString text = "There is already an item with the name " + inQuotes(name)
                         + ".\n\nDo you want to replace it? A replaced item can not be brought back.";
    const Question question = {
        text, Question::Caution, {"Replace", "Skip", "Stop"}, int(ReplaceAnswer::Skip), int(ReplaceAnswer::Stop)};
    // The number of the button becomes the answer, so the buttons must stand in the order of the
    // ReplaceAnswer values.
    return ReplaceAnswer(Prompter::current().ask(m_window, question));
}
