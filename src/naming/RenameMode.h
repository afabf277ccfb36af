#pragma once

#include <QStringView>

#include <optional>

/// How a job builds its names. The value is the row of the preferences' popup, and is what a preset stores.
enum class RenameMode {
    Numbering = 0,
    PrefixAndSuffix = 2,
    Prefix = 3,
    Suffix = 4,
    RandomPrefix = 5,
    RandomSuffix = 6,
    FindAndReplace = 8,
    NewExtension = 10,
    Lowercase = 12,
    Uppercase = 13,
    Titlecase = 14,
    TruncateLeft = 16,
    TruncateRight = 17,
    RomanNumbering = 19,
    RomanPrefixAndSuffix = 20,
    InsertAtPosition = 22,
    NameList = 24,
};

struct RenameModeRow
{
    RenameMode mode;
    const char *caption;
};

inline constexpr RenameModeRow RenameModeTable[] = {
    {RenameMode::Numbering, "New name with Index, Prefix and Suffix"},
    {RenameMode::PrefixAndSuffix, "Add Prefix and Suffix"},
    {RenameMode::Prefix, "Add Prefix"},
    {RenameMode::Suffix, "Add Suffix"},
    {RenameMode::RandomPrefix, "Add a Random number as Prefix"},
    {RenameMode::RandomSuffix, "Add a Random number as Suffix"},
    {RenameMode::FindAndReplace, "Find String and Replace it"},
    {RenameMode::NewExtension, "Change only the File-Extension"},
    {RenameMode::Lowercase, "Convert all Characters to Lowercase"},
    {RenameMode::Uppercase, "Convert all Characters to Uppercase"},
    {RenameMode::Titlecase, "Convert all Characters to Titlecase"},
    {RenameMode::TruncateLeft, "Truncate a piece of the file name from left"},
    {RenameMode::TruncateRight, "Truncate a piece of the file name from right"},
    {RenameMode::RomanNumbering, "Roman Numerals Index, Prefix and Suffix"},
    {RenameMode::RomanPrefixAndSuffix, "Add Roman Numerals as Prefix and Suffix"},
    {RenameMode::InsertAtPosition, "Add a String after letter position..."},
    {RenameMode::NameList, "New names from a Name List File"},
};

/// The mode that a stored text names, if it names one. A text that begins with no number counts as 0.
std::optional<RenameMode> renameModeOf(QStringView text);

constexpr bool isRandom(RenameMode mode)
{
    return mode == RenameMode::RandomPrefix || mode == RenameMode::RandomSuffix;
}

/// True for the modes that put the prefix and suffix texts, with their dates, around a number or a name.
constexpr bool usesAffixes(RenameMode mode)
{
    return mode <= RenameMode::Suffix;
}
