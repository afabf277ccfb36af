/*
 * Lays out two rows, one for the suffix and one for the prefix, each with a number and a
 * one-character separator. A local function builds both rows and binds their fields to the
 * settings members it is given.
 */
#include "preferences/RomanAffixPanel.h"

namespace {

constexpr QStringView RomanSeparatorCharset = u"-_.,/# •*+;\\|=[](){}!<>\uF8FF√◊≈†";

bool isSeparatorKey(const QString &key)
{
    // Backspace has to pass, or a separator could not be deleted. The length is tested because
    // contains() looks for a substring: it would also accept an empty key or a run such as "-_".
    return key == u"\b" || (key.size() == 1 && RomanSeparatorCharset.contains(key));
}

} // namespace

RomanAffixPanel::RomanAffixPanel(const Form &page)
    : ModePanel(page, "PrefSufRomGroupBox", {25, 122, 550, 80}, LightLook, {RenameMode::RomanPrefixAndSuffix})
{
    // Returns both fields, because the tab order below crosses the rows and needs all four.
    const auto addRow = [this](const QString &word, int top, int RenameSettings::*value,
                               QString RenameSettings::*text) {
        // clang-format off
        auto *number = panel.field(word + "AddRomFeld", {203, top, 60, 18}, word + " number", plain(11));
        panel.label(word + "AddRomText", {148, top, 42, 18}, word + ':', bold(11));
        auto *separator = panel.field(word + "AddRomSepFeld", {443, top, 20, 18}, word + " separator", plain(11), Qt::AlignHCenter);
        panel.label(word + "AddRomSepText", {337, top, 100, 18}, word + " Separator:", plain(11));
        // clang-format on

        number->acceptDigits(4);
        separator->limitLength(1);
        separator->filterKeys(isSeparatorKey);
        bind(number, value, "");
        bind(separator, text);
        return std::pair(number, separator);
    };

    panel.label("PreSufRomText", {36, 129, 250, 18}, "Roman Numerals as Prefix and Suffix:", bold(12));
    const auto [suffix, suffixSeparator] =
        addRow("Suffix", 174, &RenameSettings::RomAddSuffix, &RenameSettings::RomAddSuffixSep);
    const auto [prefix, prefixSeparator] =
        addRow("Prefix", 152, &RenameSettings::RomAddPrefix, &RenameSettings::RomAddPrefixSep);
    chainTabStops({suffix, prefix, prefixSeparator, suffixSeparator});
}
