#include "presets/manager/PresetNameDialog.h"

#include "platform/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

namespace {

/// Where the first colon stands of those that an edit put into \a before to make \a after; -1 if it put none.
qsizetype firstColonPutIn(QStringView before, QStringView after)
{
    // One edit replaces one stretch of the text: what the two have in common at either end is what stayed.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    const qsizetype colon = after.sliced(start, after.size() - start - end).indexOf(u':');
    return colon < 0 ? -1 : start + colon;
}

} // namespace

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
    // The rule is for what the user puts in: a name made elsewhere is offered whole, its colons with it.
    const QString text = EditFeld->text();
    if (const qsizetype colon = firstColonPutIn(m_shownText, text); colon >= 0 && EditFeld->isModified()) {
        EditFeld->setText(text.first(colon));
        showMessage(this, "Please don't use the character '':'' !");
    }
    m_shownText = EditFeld->text();
    PushButton1->setEnabled(!m_shownText.isEmpty());
}

void PresetNameDialog::PushButton1_Action()
{
    const QString name = withoutSlashes(EditFeld->text());
    if (name.startsWith(u'.'))
        showMessage(this, "Please don't begin the name with ''.'' ! The Preset would be invisible.");
    else if (m_action(this, name))
        accept();
}
