/*
 * Ties text fields to members of RenameSettings. Each bind() stores two functions, one that fills
 * the field and one that reads it back, and passes edits of the field on as edited(). load() and
 * read() only run through these pairs, so a derived panel that overrides them has to call them
 * too.
 */
#include "preferences/ModePanel.h"

#include "platform/Numbers.h"

ModePanel::ModePanel(const Form &page, const QString &name, const QRect &place, const BoxLook &look,
                     QList<RenameMode> modes)
    : Box(page.parent())
    , panel(page.inside(this))
    , m_modes(std::move(modes))
{
    page.adopt(this, name, place);
    setLook(look);
}

void ModePanel::prepareFor(RenameMode) {}

void ModePanel::load(const RenameSettings &settings)
{
    for (const Binding &binding : m_bindings)
        binding.load(settings);
}

void ModePanel::read(RenameSettings &settings) const
{
    for (const Binding &binding : m_bindings)
        binding.read(settings);
}

void ModePanel::bind(TextField *field, QString RenameSettings::*text, Edits edits)
{
    // TextOnly leaves out moves of the insertion point, and also a setValue() with the text that
    // the field already holds.
    if (edits == Edits::TextOnly)
        connect(field, &QLineEdit::textChanged, this, &ModePanel::edited);
    else
        connect(field, &TextField::selChange, this, &ModePanel::edited);
    // The functions hold copies of both pointers, as they run long after this call.
    m_bindings.push_back({
        [=](const RenameSettings &settings) { field->setValue(settings.*text); },
        [=](RenameSettings &settings) { settings.*text = field->text(); },
    });
}

void ModePanel::bind(TextField *field, int RenameSettings::*number, const QString &shownForZero)
{
    connect(field, &TextField::selChange, this, &ModePanel::edited);
    m_bindings.push_back({
        [=](const RenameSettings &settings) {
            field->setValue(settings.*number == 0 ? shownForZero : QString::number(settings.*number));
        },
        [=](RenameSettings &settings) { settings.*number = leadingInt(field->text()); },
    });
}

void ModePanel::repairZero(TextField *field)
{
    // Only an exact "0" counts; "00" stays.
    if (field->text().isEmpty() || field->text() == u"0")
        field->setValue("1");
}
