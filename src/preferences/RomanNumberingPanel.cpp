/*
 * Edits the first number, the step, the prefix and the suffix for numbering in Roman numerals.
 * While the user types, the two handlers correct the numbers, so that the first three of the
 * series stay within HighestRomanNumber. A change of the first number runs the step's handler as
 * well, since either value can push the third number over the limit.
 */
#include "preferences/RomanNumberingPanel.h"

#include "naming/NameParts.h"
#include "platform/Numbers.h"

RomanNumberingPanel::RomanNumberingPanel(const Form &page)
    : ModePanel(page, "IDXRomGroupBox", {25, 96, 550, 130}, LightLook, {RenameMode::RomanNumbering})
{
    NummerRomFeld = panel.field("NummerRomFeld", {345, 130, 120, 18}, "Number of the first file", plain(10));
    IncrementRomFeld = panel.field("IncrementRomFeld", {345, 152, 120, 18}, "Increment", plain(10));
    panel.label("NrRomIncrementText", {135, 152, 150, 18}, "Increment (Step value):", bold(11));
    panel.label("NrRomFirstFileText", {135, 130, 150, 18}, "Number of the first File:", bold(11));
    panel.label("IndexRomText", {36, 103, 200, 18}, "Roman Numerals Indexing:", bold(12));
    auto *SuffixRomFeld = panel.field("SuffixRomFeld", {345, 196, 120, 18}, "Suffix", plain(10));
    panel.label("SuffixRomText", {135, 196, 42, 18}, "Suffix:", bold(11));
    auto *PrefixRomFeld = panel.field("PrefixRomFeld", {345, 174, 120, 18}, "Prefix", plain(10));
    panel.label("PrefixRomText", {135, 174, 42, 18}, "Prefix:", bold(11));

    NummerRomFeld->acceptDigits(4);
    IncrementRomFeld->acceptDigits(20);
    PrefixRomFeld->strip(u':');
    SuffixRomFeld->strip(u':');
    connect(NummerRomFeld, &TextField::selChange, this, &RomanNumberingPanel::NummerRomFeld_SelChange);
    connect(IncrementRomFeld, &TextField::selChange, this, &RomanNumberingPanel::IncrementRomFeld_SelChange);
    for (TextField *number : {NummerRomFeld, IncrementRomFeld})
        connect(number, &TextField::lostFocus, this, [number] { repairZero(number); });

    bind(NummerRomFeld, &RenameSettings::RomNameNummer, "1");
    bind(IncrementRomFeld, &RenameSettings::RomNameIncrement, "1");
    bind(PrefixRomFeld, &RenameSettings::RomNamePrefix);
    bind(SuffixRomFeld, &RenameSettings::RomNameSuffix);
}

void RomanNumberingPanel::NummerRomFeld_SelChange()
{
    // Two below the limit, because with a step of 1 the third number is the first plus 2 and then
    // just reaches it.
    constexpr int HighestFirstNumber = HighestRomanNumber - 2;
    // The step is repaired before the calculation at the end uses it.
    repairZero(IncrementRomFeld);
    if (leadingInt64(NummerRomFeld->text()) > HighestFirstNumber)
        NummerRomFeld->setText(QString::number(HighestFirstNumber));
    // A larger first number may not fit a step that was fine before, so the step is tested again.
    IncrementRomFeld_SelChange();
}

/// Keeps the example's three numbers within what a numeral can show.
void RomanNumberingPanel::IncrementRomFeld_SelChange()
{
    // Counting starts at 0, so 2 asks for the third number: a first number of 10 and a step of 5
    // give 20.
    const qint64 third = nthNumber(leadingInt64(NummerRomFeld->text()), leadingInt64(IncrementRomFeld->text()), 2);
    // The step falls back to 1, the smallest one, which fits any first number up to the cap above.
    // A field that already reads "1" is not set again.
    if (third > HighestRomanNumber && IncrementRomFeld->text() != u"1")
        IncrementRomFeld->setText("1");
}
