/*
 * Edits the two bounds of the random number and the separators on its sides, for either the prefix
 * or the suffix mode. The constructor builds the same four fields for both modes and binds them to
 * the same settings members. Since two such panels can exist, mirrorInto copies edits from one to
 * the other, and store puts the bounds in order.
 */
#include "preferences/RandomPanel.h"

#include "platform/Numbers.h"

RandomPanel::RandomPanel(const Form &page, RenameMode mode)
    : ModePanel(page, mode == RenameMode::RandomPrefix ? "AddRandomPrefGroupBox" : "AddRandomSufGroupBox",
                {25, 120, 550, 80}, LightLook, {mode})
{
    const bool isPrefix = mode == RenameMode::RandomPrefix;
    // The first part of a control's name is the mode, the second the side of the separator: "Pref"
    // + "SufRandomFeld" is the right separator of the prefix panel.
    const QString side = isPrefix ? "Pref" : "Suf";
    const QString heading = QString("Add a Random number as %1:").arg(isPrefix ? "Prefix" : "Suffix");

    // clang-format off
    panel.label(side + "AddRandomText", {36, 127, 250, 18}, heading, bold(12));
    auto *right = panel.field(side + "SufRandomFeld", {462, 172, 60, 18}, "Right separator", plain(11));
    // These names are written out because "SufsufAddRandomText" has a small "s" in the middle and
    // does not follow the pattern.
    panel.label(isPrefix ? "PrefSufAddRandomText" : "SufsufAddRandomText", {368, 172, 90, 18}, "Right Separator:", plain(11), Qt::AlignRight);
    auto *left = panel.field(side + "PrefRandomFeld", {462, 150, 60, 18}, "Left separator", plain(11));
    panel.label(side + "PrefAddRandomText", {368, 150, 90, 18}, "Left Separator:", plain(11), Qt::AlignRight);
    auto *low = panel.field(side + "RandomURangeFeld", {244, 150, 60, 18}, "Lowest number", plain(11), Qt::AlignHCenter);
    panel.label(side + "RandomURangeText", {110, 150, 130, 18}, "Use numbers between:", plain(11), Qt::AlignRight);
    panel.label(side + "RandomORangeText", {110, 172, 130, 18}, "and:", plain(11), Qt::AlignRight);
    auto *high = panel.field(side + "RandomORangeFeld", {244, 172, 60, 18}, "Highest number", plain(11), Qt::AlignHCenter);
    // clang-format on

    for (TextField *bound : {low, high})
        bound->acceptDigits(8);
    for (TextField *separator : {left, right})
        separator->filterKeys([](const QString &key) { return key != u":"; });
    bind(low, &RenameSettings::RandomRangeU);
    bind(high, &RenameSettings::RandomRangeO);
    // Every refresh of the example draws a new number. A click into a bound field may do so, one into a separator
    // should not.
    bind(left, &RenameSettings::RandomPrefix, Edits::TextOnly);
    bind(right, &RenameSettings::RandomSuffix, Edits::TextOnly);

    // mirrorInto pairs the fields of two panels by index, so this order must be the same in both.
    m_fields = {left, low, high, right};
    chainTabStops({left, low, high, right});
}

void RandomPanel::store(RenameSettings &settings) const
{
    read(settings);
    // The bounds are compared as numbers, since as text "9" would come after "10". With 50 typed
    // as the lowest and 10 as the highest, 10 and 50 are stored. The fields keep what was typed.
    if (leadingInt64(settings.RandomRangeO) < leadingInt64(settings.RandomRangeU))
        settings.RandomRangeU.swap(settings.RandomRangeO);
}

// Works in one direction only. For both, each panel has to be given the other one.
void RandomPanel::mirrorInto(RandomPanel &twin)
{
    for (qsizetype index = 0; index < m_fields.size(); ++index) {
        TextField *mirror = twin.m_fields[index];
        // The comparison ends the echo between panels that mirror each other: "5" typed here sets
        // the twin, whose change comes back and finds "5" already in place.
        connect(m_fields[index], &TextField::textChanged, mirror, [mirror](const QString &text) {
            if (mirror->text() != text)
                mirror->setValue(text);
        });
    }
}
