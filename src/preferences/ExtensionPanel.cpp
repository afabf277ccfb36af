/*
 * Lays out the field for a new extension of up to four letters or digits and binds it to its
 * setting, which ModePanel then loads and reads.
 */
#include "preferences/ExtensionPanel.h"

ExtensionPanel::ExtensionPanel(const Form &page)
    : ModePanel(page, "ExtGroupBox", {25, 136, 550, 50}, GreyLook, {RenameMode::NewExtension})
{
    panel.label("ExtensionText", {215, 152, 120, 18}, "SourceFileName.", bold(10), Qt::AlignRight);
    auto *ExtensionField = panel.field("ExtensionField", {340, 151, 45, 18}, "New extension", plain(10));

    ExtensionField->acceptLettersAndDigits(4);
    bind(ExtensionField, &RenameSettings::FileExtensionNEW);
}
