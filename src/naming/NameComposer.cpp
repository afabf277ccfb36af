/*
 * Turns an item's old name and its row into a new name. newName() splits off the extension, lets
 * variablePart() supply what differs from row to row, has newStem() join the pieces for the mode,
 * and then checks the result before encoding it. The texts that are the same for all rows, prefix
 * and suffix with their dates, are joined once in the constructor. A name that fails a check comes
 * back as an error code and is not repaired, except that slashes are dealt with just before
 * encoding.
 */
#include "naming/NameComposer.h"

#include "naming/NameParts.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QStringBuilder>

#include <algorithm>

namespace {

/// No file system takes more characters than this. The one at hand may take fewer, and then says so.
constexpr qsizetype LongestName = 255;

const char *message(NameError error)
{
    switch (error) {
    case NameError::EmptyName: return "the name would be empty";
    case NameError::ReservedName: return "\".\" and \"..\" are not names";
    case NameError::ControlCharacter: return "control character in the name";
    case NameError::TemporaryName: return "the name is kept for Tobrindel's own temporary items";
    }
    return "";
}

QString withDate(const QString &text, int dateRow, const QString &date, bool dateAfterText)
{
    // Row 0 is the popup's caption and a negative row names no date, so neither adds one, whatever
    // the date text holds.
    if (dateRow <= 0)
        return text;
    return dateAfterText ? text + date : date + text;
}

bool isControl(QChar character)
{
    return character.category() == QChar::Other_Control;
}

} // namespace

std::error_code make_error_code(NameError error)
{
    return ErrorCategory<NameError, message>::make(error);
}

// The two parts read m_settings, because the parameter has been moved from by then. That works
// only while m_settings is declared before them in the class.
NameComposer::NameComposer(RenameMode mode, RenameSettings settings)
    : m_mode(mode)
    , m_settings(std::move(settings))
    , m_prefixPart(
          withDate(m_settings.NamePrefix, m_settings.MenuPrefix, m_settings.TempPrefixZu, m_settings.PrefixAddA))
    , m_suffixPart(
          withDate(m_settings.NameSuffix, m_settings.MenuSuffix, m_settings.TempSuffixZu, m_settings.SuffixAddA))
{
}

QString NameComposer::variablePart(int row) const
{
    const RenameSettings &s = m_settings;
    switch (m_mode) {
    case RenameMode::Numbering:
        return formatNumber(nthNumber(s.firstNumber(), s.NameIncrement, row), s.NameNummerFormat);
    case RenameMode::RandomPrefix:
    // Each call draws anew, so asking twice for the same row gives two different numbers.
    case RenameMode::RandomSuffix: return GetRandomNumber(s);
    case RenameMode::RomanNumbering: return GetRomanNumerals(romanNumber(row));
    // A row past the end of the list gives an empty text instead of failing here. newName() then
    // decides whether the name may be empty.
    case RenameMode::NameList: return s.ImportFileListArray.value(row);
    default: return {};
    }
}

QString NameComposer::newStem(const QString &stem, const QString &variablePart) const
{
    const RenameSettings &s = m_settings;
    switch (m_mode) {
    case RenameMode::Numbering: return m_prefixPart % variablePart % m_suffixPart;
    case RenameMode::PrefixAndSuffix: return m_prefixPart % stem % m_suffixPart;
    case RenameMode::Prefix: return m_prefixPart % stem;
    case RenameMode::Suffix: return stem % m_suffixPart;
    case RenameMode::RandomPrefix: return s.RandomPrefix % variablePart % s.RandomSuffix % stem;
    case RenameMode::RandomSuffix: return stem % s.RandomPrefix % variablePart % s.RandomSuffix;
    case RenameMode::FindAndReplace:
        // QString::replace() finds an empty text at every position, so an empty NameFind has to
        // leave the name alone.
        return s.NameFind.isEmpty() ? stem : QString(stem).replace(s.NameFind, s.NameReplace);
    case RenameMode::NewExtension: return stem;
    case RenameMode::Lowercase: return lowerCase(stem);
    case RenameMode::Uppercase: return upperCase(stem);
    case RenameMode::Titlecase: return TitleCaseFunc(stem);
    case RenameMode::TruncateLeft: return stem.sliced(characterOffset(stem, s.TruncatePiece));
    // What stays is the count less the piece: "report" cut by 2 keeps its first 4 letters, "repo".
    case RenameMode::TruncateRight: return stem.first(characterOffset(stem, characterCount(stem) - s.TruncatePiece));
    case RenameMode::RomanNumbering: return s.RomNamePrefix % variablePart % s.RomNameSuffix;
    case RenameMode::RomanPrefixAndSuffix:
        return GetRomanNumerals(s.RomAddPrefix) % s.RomAddPrefixSep % stem % s.RomAddSuffixSep
               % GetRomanNumerals(s.RomAddSuffix);
    case RenameMode::InsertAtPosition: return QString(stem).insert(characterOffset(stem, s.AddAtPos), s.AddAtPosText);
    case RenameMode::NameList: return variablePart;
    }
    // Every mode has a case that returns. A mode added to the enum needs one too, since control
    // must never get here.
    Q_UNREACHABLE();
}

Expected<std::string> NameComposer::newName(std::string_view name, int row) const
{
    QString stem = decodeName(name);
    QString extension = FindXT(stem);
    // The dot goes as well: "a.tar.gz" leaves the stem "a.tar". A name that ends in a dot has an
    // empty extension and keeps the dot in its stem.
    if (!extension.isEmpty())
        stem.chop(extension.size() + 1);
    // An empty new extension also drops the dot. For ".profile" nothing would then be left, which
    // the next check reports as an empty name.
    if (m_mode == RenameMode::NewExtension)
        extension = m_settings.FileExtensionNEW;

    QString result = newStem(stem, variablePart(row));
    // A bare extension would hide the item. One that was hidden already, such as ".profile", may stay so.
    if (result.isEmpty() && (!stem.isEmpty() || extension.isEmpty()))
        return make_error_code(NameError::EmptyName);
    // A null character would end the name early in a C string, so it is refused in every mode.
    // Listed names are checked for all control characters, because a list split at commas can
    // still hold tabs and line breaks.
    if (result.contains(QChar::Null) || (m_mode == RenameMode::NameList && std::ranges::any_of(result, isControl)))
        return make_error_code(NameError::ControlCharacter);

    if (!extension.isEmpty())
        result += u'.' % extension;
    // Only the whole name counts here: a stem of "." is fine with an extension, as in "..txt".
    if (result == u"." || result == u"..")
        return make_error_code(NameError::ReservedName);
    if (result.size() > LongestName)
        return make_error_code(std::errc::filename_too_long);
    std::string encoded = encodeName(withoutSlashes(std::move(result)));
    // The sweeps for what a killed job or write left take such a name for their own.
    if (isHiddenTemporaryName(encoded))
        return make_error_code(NameError::TemporaryName);
    return encoded;
}

/// Counts up from the first number and begins again at 1 whenever the count passes the highest numeral.
int NameComposer::romanNumber(int row) const
{
    // The sums are done in 64 bits, so a large row times a large step does not overflow an int.
    const qint64 first = m_settings.RomNameNummer > HighestRomanNumber ? 1 : m_settings.RomNameNummer;
    const qint64 step = m_settings.RomNameIncrement;
    // A step of zero or less never passes the highest numeral, so it returns here and the division
    // below sees only positive steps. Numbers below 0 become 0, which has no numeral.
    if (first + row * step <= HighestRomanNumber)
        return int(std::max<qint64>(first + row * step, 0));

    const auto rowsUpToHighest = [step](qint64 start) { return (HighestRomanNumber - start) / step + 1; };
    // From 9990 in steps of 5, two rows fit: 9990 and 9995. Row 2 begins again at 1, and row 3
    // gives 1 + (3 - 2) % 2000 * 5 = 6.
    return int(1 + (row - rowsUpToHighest(first)) % rowsUpToHighest(1) * step);
}
