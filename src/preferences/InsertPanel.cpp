/*
 * Lays out a sentence with two gaps, one for the string to insert and one for the letter position
 * after which it goes. Both are bound to settings, so ModePanel loads and reads them.
 */
#include "preferences/InsertPanel.h"

InsertPanel::InsertPanel(const Form &page)
    : ModePanel(page, "AddAtPositionGroupBox", {24, 122, 550, 80}, GreyLook, {RenameMode::InsertAtPosition})
{
    panel.label("AddAtPosText2", {108, 168, 120, 18}, "after letter positon", bold(11), Qt::AlignRight);
    panel.label("AddAtPosText1", {128, 139, 100, 18}, "Add the string", bold(11), Qt::AlignRight);
    auto *text = panel.field("AddAtPositionTextField", {239, 139, 200, 18}, "String", bold(11), Qt::AlignHCenter);
    panel.label("AddAtPosText3", {295, 169, 140, 18}, "of the file name.", bold(11));
    auto *position = panel.field("AddAtPositionField", {239, 168, 45, 18}, "Position", bold(11), Qt::AlignHCenter);

    position->acceptDigits(3);
    // Three digits allow positions up to 999, and a stored 0 shows as "0".
    bind(position, &RenameSettings::AddAtPos, "0");
    bind(text, &RenameSettings::AddAtPosText);
    chainTabStops({position, text});
}
