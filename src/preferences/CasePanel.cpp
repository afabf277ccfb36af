/*
 * Shows one centred sentence that explains the chosen change of case. The label starts empty, and
 * prepareFor() fills it before the panel is shown. No field is bound, so the inherited load() and
 * read() have nothing to move.
 */
#include "preferences/CasePanel.h"

CasePanel::CasePanel(const Form &page)
    : ModePanel(page, "CharGroupBox", {25, 135, 550, 52}, GreyLook,
                {RenameMode::Lowercase, RenameMode::Uppercase, RenameMode::Titlecase})
    , CharHandlingField(panel.label("CharHandlingField", {50, 152, 500, 20}, {}, plain(12), Qt::AlignHCenter))
{
}

void CasePanel::prepareFor(RenameMode mode)
{
    if (mode == RenameMode::Lowercase)
        CharHandlingField->setText("All characters of each word will be converted to lowercase.");
    else if (mode == RenameMode::Uppercase)
        CharHandlingField->setText("All characters of each word will be converted to uppercase.");
    else
        CharHandlingField->setText("Sets the first letter of each word to uppercase.");
}
