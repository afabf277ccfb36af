#pragma once

#include "platform/ui/Sheet.h"

#include <functional>

class TextField;

/// Asks for the name of a preset.
class PresetNameDialog : public Sheet
{
    Q_OBJECT

public:
    struct Wording
    {
        const char *windowName;
        const char *title;
        const char *fieldName;
        const char *button;
    };
    static constexpr Wording AddWin = {"AddWin", "Add a Preset", "AddEditFeld", "Save"};
    static constexpr Wording RenameWin = {"RenameWin", "Rename a Preset", "RenameEditFeld", "Rename"};

    /// Does the dialog's work with a valid name. The dialog stays open when it returns false.
    using Action = std::function<bool(QWidget *dialog, const QString &name)>;

    PresetNameDialog(const Wording &wording, const QString &offeredName, Action action, QWidget *parent);

private:
    void EditFeld_TextChange();
    void PushButton1_Action();

    Action m_action;
    QString m_shownText; ///< the field's text as its last change left it
    TextField *EditFeld;
    QPushButton *PushButton1;
};
