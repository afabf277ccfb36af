/*
 * Serves both truncating modes with one field for the number of characters. The modes share the
 * setting TruncatePiece, and only the caption behind the field depends on the mode.
 */
#include "preferences/TruncatePanel.h"

TruncatePanel::TruncatePanel(const Form &page)
    : ModePanel(page, "TruncateGroupBox", {26, 136, 550, 50}, GreyLook,
                {RenameMode::TruncateLeft, RenameMode::TruncateRight})
{
    panel.label("TruncateText1", {182, 153, 60, 18}, "Truncate", bold(11), Qt::AlignRight);
    auto *TruncateField = panel.field("TruncateField", {249, 152, 45, 18}, "Characters", bold(11), Qt::AlignHCenter);
    // This text is a placeholder until prepareFor sets the one for the mode.
    TruncateText2 = panel.label("TruncateText2", {301, 152, 140, 18}, "Characters from ....", bold(11));

    TruncateField->acceptDigits(4);
    bind(TruncateField, &RenameSettings::TruncatePiece, "");
}

void TruncatePanel::prepareFor(RenameMode mode)
{
    TruncateText2->setText(mode == RenameMode::TruncateLeft ? "Characters from left." : "Characters from right.");
}
