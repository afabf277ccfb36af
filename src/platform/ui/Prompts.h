#pragma once

#include "platform/ui/FileType.h"

#include <optional>

class QWidget;

struct Question
{
    enum Icon { Note, Ask, Caution };

    QString text;
    Icon icon = Note;
    QStringList buttons = {"OK"};
    int defaultButton = 0;
    int escapeButton = 0; ///< also the answer when the box is closed in any other way
};

/// Puts message boxes and choosers before the user. Tests install one that answers in the user's place.
class Prompter
{
public:
    virtual ~Prompter() = default;

    /// The index of the button that was pressed.
    virtual int ask(QWidget *parent, const Question &question);
    virtual std::optional<Path> choose(QWidget *parent, const FileType &type);

    static Prompter &current();
    /// A null \a prompter brings the real dialogs back.
    static void install(Prompter *prompter);
};

void showMessage(QWidget *parent, const QString &text);
/// Says that \a action (such as "The Preset could not be saved.") failed on \a item, and why. \a label tells what
/// the item is.
void showFailure(QWidget *parent, const QString &action, const Path &item, std::error_code reason,
                 const QString &label = "File");
/// A caution with OK and Cancel; true for OK.
bool confirm(QWidget *parent, const QString &text);
std::optional<Path> chooseFolder(QWidget *parent);

/// A name as it stands inside a message.
QString inQuotes(const QString &name);
