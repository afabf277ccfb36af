/*
 * Puts questions and choosers before the user through one replaceable Prompter. The free functions
 * build a Question or a FileType and pass it to Prompter::current(), which is looked up at each
 * call, so install() takes effect from the next prompt on. Answers come back as indexes into the
 * question's own list of buttons.
 */
#include "platform/ui/Prompts.h"

#include "platform/Errors.h"
#include "platform/Text.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Not owned: it must live until another one, or null, is installed.
Prompter *installed = nullptr;

QMessageBox::Icon iconOf(const Question &question)
{
    switch (question.icon) {
    case Question::Note: return QMessageBox::NoIcon;
    case Question::Ask: return QMessageBox::Question;
    case Question::Caution: return QMessageBox::Warning;
    }
    Q_UNREACHABLE();
}

} // namespace

int Prompter::ask(QWidget *parent, const Question &question)
{
    QMessageBox box(iconOf(question), {}, question.text, QMessageBox::NoButton, parent);
    // Names inside the text may look like markup and must show as they are.
    box.setTextFormat(Qt::PlainText);

    QList<QPushButton *> buttons;
    for (const QString &caption : question.buttons)
        buttons.append(box.addButton(caption, QMessageBox::ActionRole));
    // Both indexes must lie within the list of buttons. The shared ActionRole marks none as
    // default or escape, so both are named here.
    box.setDefaultButton(buttons[question.defaultButton]);
    box.setEscapeButton(buttons[question.escapeButton]);
    box.exec();

    const qsizetype pressed = buttons.indexOf(box.clickedButton());
    // The clicked button is not in the list if the box closed without one.
    return pressed < 0 ? question.escapeButton : int(pressed);
}

std::optional<Path> Prompter::choose(QWidget *parent, const FileType &type)
{
    // Each extension needs its own dot: ".txt" and ".csv" end the filter with "(*.txt *.csv)".
    const QString filter = type.description + " (*" + type.extensions.join(" *") + ')';
    const QString chosen = type.kind == FileType::Folder ? QFileDialog::getExistingDirectory(parent)
                                                         : QFileDialog::getOpenFileName(parent, {}, {}, filter);
    // The dialogs return an empty name when the user cancels.
    if (chosen.isEmpty())
        return {};
    return encodeName(chosen);
}

Prompter &Prompter::current()
{
    static Prompter dialogs;
    return installed ? *installed : dialogs;
}

void Prompter::install(Prompter *prompter)
{
    installed = prompter;
}

void showMessage(QWidget *parent, const QString &text)
{
    Prompter::current().ask(parent, {text});
}

void showFailure(QWidget *parent, const QString &action, const Path &item, std::error_code reason, const QString &label)
{
    const QString text =
        action + "\n\n" + label + ": " + printable(decodeName(item)) + "\nReason: " + reasonText(reason) + '.';
    Prompter::current().ask(parent, {text, Question::Caution});
}

bool confirm(QWidget *parent, const QString &text)
{
    // Cancel is button 1 and the escape button, so closing the box counts as a refusal.
    return Prompter::current().ask(parent, {text, Question::Caution, {"OK", "Cancel"}, 0, 1}) == 0;
}

std::optional<Path> chooseFolder(QWidget *parent)
{
    return Prompter::current().choose(parent, {{}, FileType::Folder});
}

QString inQuotes(const QString &name)
{
    return "''" + printable(name) + "''";
}
