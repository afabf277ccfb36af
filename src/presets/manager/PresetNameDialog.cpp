#include "presets/manager/PresetNameDialog.h"

#include "platform/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

PresetNameDialog::PresetNameDialog(const Wording &wording, const QString &offeredName, Action action, QWidget *parent)
    : Sheet(wording.title, {280, 100}, Centred, parent)
    , m_action(std::move(action))
{
    setObjectName(wording.windowName);
    const Form form(this);
    EditFeld = form.field(wording.fieldName, {35, 19, 211, 22}, "Preset name", plain(12));
    PushButton1 = form.button("PushButton1", {156, 67, 90, 20}, wording.button, plain(12));
    auto *PushButton2 = form.button("PushButton2", {35, 67, 90, 20}, "Cancel", plain(12));
    form.label("StaticText1", {35, 44, 211, 12}, "Note: Maximum 24 characters.", plain(10), Qt::AlignHCenter);

    EditFeld->limitLength(24);
    PushButton1->setDefault(true);
    connect(EditFeld, &TextField::textChanged, this, &PresetNameDialog::EditFeld_TextChange);
    connect(PushButton1, &QPushButton::clicked, this, &PresetNameDialog::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);

    PushButton1->setEnabled(false);
    EditFeld->setValue(offeredName);
    EditFeld->selectAll();
}

void PresetNameDialog::EditFeld_TextChange()
{
    if (const qsizetype colon = EditFeld->text().indexOf(u':'); colon >= 0) {
        EditFeld->setText(EditFeld->text().first(colon));
        showMessage(this, "Please don't use the character '':'' !");
    }
    PushButton1->setEnabled(!EditFeld->text().isEmpty());
}

void PresetNameDialog::PushButton1_Action()
{
    const QString name = withoutSlashes(EditFeld->text());
    if (name.startsWith(u'.'))
        showMessage(this, "Please don't begin the name with ''.'' ! The Preset would be invisible.");
    else if (m_action(this, name))
        accept();
}
