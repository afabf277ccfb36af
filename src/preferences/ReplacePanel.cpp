/*
 * Lays out the find and replace fields and binds each to its settings member. The class overrides
 * nothing, so loading and storing are left to ModePanel.
 */
#include "preferences/ReplacePanel.h"

ReplacePanel::ReplacePanel(const Form &page)
    : ModePanel(page, "RepGroupBox", {25, 131, 550, 60}, LightLook, {RenameMode::FindAndReplace})
{
    auto *FindFeld = panel.field("FindFeld", {300, 139, 160, 18}, "Find", plain(10));
    panel.label("RepText", {33, 151, 90, 18}, "Replacement:", bold(12));
    auto *ReplaceFeld = panel.field("ReplaceFeld", {300, 165, 160, 18}, "Replace with", plain(10));
    panel.label("FindText", {156, 138, 100, 18}, "Find:", bold(11));
    panel.label("ReplaceText", {156, 164, 100, 18}, "Replace with:", bold(11));
    panel.label("NoteCS", {479, 151, 80, 20}, "Case Sensitive", plain(10), Qt::AlignHCenter);

    // Only the replacement loses its colons. The text to find may contain one.
    ReplaceFeld->strip(u':');
    bind(FindFeld, &RenameSettings::NameFind);
    bind(ReplaceFeld, &RenameSettings::NameReplace);
}
