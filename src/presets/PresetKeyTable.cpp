/*
 * Translates between RenameSettings and the texts that a preset file stores, driven by one table
 * with a row for each key. The functions hand on lists with one text for each row, and the
 * position in the list, the slot, is what ties a text to its key. valuesOf() and settingsOf() go
 * between settings and such a list, convertedValues() and withLastIndex() amend a list, and
 * pairsOf() adds the keys for the writer. The length of a list is not checked, so it has to match
 * the table.
 */
#include "presets/PresetKeyTable.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <variant>

namespace {

/// Numbers are stored as decimal text and flags as "True" or "False". Some texts store a lone blank as the BlankMarker.
enum Encoding { Plain, MarkedBlank };

using S = RenameSettings;

// One row of the table. Its position is the slot, so moving a row changes the order of
// presetKeys() and of the value lists together.
struct PresetKey
{
    const char *key;
    // The type of the member that is pointed to decides how the text is encoded and decoded.
    std::variant<int S::*, qint64 S::*, bool S::*, QString S::*> setting;
    // Takes effect on QString settings alone; the other types ignore it.
    Encoding encoding;
    const char *factory;
    const char *converted; ///< what an old preset gets in place of an empty value
    // The places have to run from 1 to the number of rows without a gap or a duplicate, because
    // pairsOf() uses them as indexes. Two rows with one place would lose a key and leave an empty
    // pair.
    int savedPlace;        ///< counted from 1
};

// clang-format off
constexpr PresetKey PresetKeyTable[] = {
    // key                  setting                  encoding     factory   converted place when saved
    {"PrefTabIDX",          &S::PrefTabIndex,        Plain,       "0",      "0",       1},
    {"PDSepIDX",            &S::PrefixDSepIDX,       Plain,       "3",      "3",       8},
    {"PDSep",               &S::PrefixDSep,          MarkedBlank, "-",      "-",       9},
    {"PPSepIDX",            &S::PrefixPSepIDX,       Plain,       "0",      "3",      10},
    {"PPSep",               &S::PrefixPSep,          MarkedBlank, "_",      "-",      11},
    {"SDSepIDX",            &S::SuffixDSepIDX,       Plain,       "3",      "3",      12},
    {"SDSep",               &S::SuffixDSep,          MarkedBlank, "-",      "-",      13},
    {"SSSepIDX",            &S::SuffixSSepIDX,       Plain,       "0",      "3",      14},
    {"SSSep",               &S::SuffixSSep,          MarkedBlank, "_",      "-",      15},
    {"PreAddA",             &S::PrefixAddA,          Plain,       "False",  "False",  16},
    {"SufAddA",             &S::SuffixAddA,          Plain,       "False",  "False",  17},
    {"RenameMenuIDX",       &S::RenameMenuIndex,     Plain,       "0",      "0",       2},
    {"NameNummer",          &S::NameNummer,          Plain,       "1",      "1",       3},
    {"NameNummerFormat",    &S::NameNummerFormat,    Plain,       "00",     "00",      4},
    {"NameIncrement",       &S::NameIncrement,       Plain,       "1",      "1",       5},
    {"NamePrefix",          &S::NamePrefix,          Plain,       "",       "",        6},
    {"NameSuffix",          &S::NameSuffix,          Plain,       "",       "",        7},
    {"NameFind",            &S::NameFind,            MarkedBlank, "",       "",       22},
    {"NameReplace",         &S::NameReplace,         MarkedBlank, "",       "",       23},
    {"DefaultTargetFolder", &S::DefaultTargetFolder, Plain,       "",       "",       36},
    {"UseCopyFile",         &S::UseCopyFile,         Plain,       "False",  "False",  37},
    {"UseMoveFile",         &S::UseMoveFile,         Plain,       "False",  "False",  38},
    {"AddFiles",            &S::AddFilesStatus,      Plain,       "False",  "False",  39},
    {"OFDate",              &S::OFDateStatus,        Plain,       "False",  "False",  41},
    {"QuitAfterJob",        &S::QuitAfterJob,        Plain,       "False",  "False",  42},
    {"MenuPrefixIDX",       &S::MenuPrefix,          Plain,       "0",      "0",      18},
    {"MenuSuffixIDX",       &S::MenuSuffix,          Plain,       "0",      "0",      19},
    {"FileEXT",             &S::FileExtensionNEW,    Plain,       "",       "",       24},
    {"NameLastIndex",       &S::NameNrLastStatus,    Plain,       "False",  "False",  20},
    {"NameLastIndexValue",  &S::NameNrLast,          Plain,       "1",      "",       21},
    {"TruncateP",           &S::TruncatePiece,       Plain,       "",       "",       25},
    {"RomNameNr",           &S::RomNameNummer,       Plain,       "1",      "1",      26},
    {"RomNameInc",          &S::RomNameIncrement,    Plain,       "1",      "1",      27},
    {"RomNamePre",          &S::RomNamePrefix,       Plain,       "",       "",       28},
    {"RomNameSuf",          &S::RomNameSuffix,       Plain,       "",       "",       29},
    {"RomAddPre",           &S::RomAddPrefix,        Plain,       "",       "",       30},
    {"RomAddPreSep",        &S::RomAddPrefixSep,     MarkedBlank, "",       "",       31},
    {"RomAddSuf",           &S::RomAddSuffix,        Plain,       "",       "",       32},
    {"RomAddSufSep",        &S::RomAddSuffixSep,     MarkedBlank, "",       "",       33},
    {"SubFolder",           &S::SubFolderStatus,     Plain,       "False",  "False",  40},
    {"AddAtPosi",           &S::AddAtPos,            Plain,       "0",      "3",      34},
    {"AddAtPosiText",       &S::AddAtPosText,        Plain,       "###",    "####  ", 35},
    {"RandomRangeU_",       &S::RandomRangeU,        Plain,       "1",      "1",      43},
    {"RandomRangeO_",       &S::RandomRangeO,        Plain,       "999",    "999",    44},
    {"RandomPrefix_",       &S::RandomPrefix,        Plain,       "",       "",       45},
    {"RandomSuffix_",       &S::RandomSuffix,        Plain,       "",       "",       46},
    {"ImportFileListSep_",  &S::ImportFileListSep,   Plain,       "0",      "0",      47},
    {"ImportFileListPath_", &S::ImportFileListPath,  Plain,       "No Name List File", "No Name List File", 48},
};
// clang-format on

constexpr QStringView BlankMarker = u"#W-S#";

// Joins several lambdas into one callable, so that std::visit can pick the one that fits the type
// of a setting.
template <typename... Cases>
struct Overloaded : Cases...
{
    using Cases::operator()...;
};
// Deduces the base classes from the lambdas in the braces.
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

// Collects one text from each row, in slot order.
template <typename Text>
QStringList column(Text textOf)
{
    QStringList texts;
    for (const PresetKey &row : PresetKeyTable)
        texts.append(textOf(row));
    return texts;
}

// Finds the row by its member pointer, so that callers need no fixed row numbers. The pointer is
// wrapped in the variant type first, and two variants are equal only if both type and pointer
// agree. A setting without a row would give the number of rows, which is no valid slot.
template <typename Type>
qsizetype slotOf(Type S::*setting)
{
    return std::ranges::find(PresetKeyTable, decltype(PresetKey::setting)(setting), &PresetKey::setting)
           - PresetKeyTable;
}

} // namespace

QStringList presetKeys()
{
    return column([](const PresetKey &row) { return row.key; });
}

PresetValues factoryValues()
{
    return column([](const PresetKey &row) { return row.factory; });
}

PresetValues valuesOf(const RenameSettings &settings)
{
    return column([&](const PresetKey &row) {
        // The overloads for bool and QString win over the generic one, which is left with int and
        // qint64.
        const Overloaded encode = {
            [](bool flag) { return QString(flag ? "True" : "False"); },
            [&](const QString &text) {
                // Only a text of exactly one blank is replaced: PrefixDSep stores " " as "#W-S#",
                // while two blanks, or a blank in NamePrefix, stay as they are.
                return row.encoding == MarkedBlank && text == u" " ? BlankMarker.toString() : text;
            },
            [](auto number) { return QString::number(number); },
        };
        return std::visit([&](auto setting) { return encode(settings.*setting); }, row.setting);
    });
}

RenameSettings settingsOf(const PresetValues &values)
{
    RenameSettings settings;
    // The slot advances in step with the row, so each text meets the setting of its own key.
    for (qsizetype slot = 0; const PresetKey &row : PresetKeyTable) {
        const QString &text = values[slot++];
        // Each overload takes a reference to the very type of its setting, so nothing is converted
        // on the way. Any text but "True", an empty one too, reads as false.
        const Overloaded decode = {
            [&](int &number) { number = leadingInt(text); },
            [&](qint64 &number) { number = leadingInt64(text); },
            [&](bool &flag) { flag = text == u"True"; },
            [&](QString &value) { value = row.encoding == MarkedBlank && text == BlankMarker ? " " : text; },
        };
        std::visit([&](auto setting) { decode(settings.*setting); }, row.setting);
    }
    return settings;
}

PresetValues convertedValues(PresetValues values)
{
    // Only empty texts are filled in, so whatever the old preset did store is kept.
    for (qsizetype slot = 0; slot < values.size(); ++slot) {
        if (values[slot].isEmpty())
            values[slot] = PresetKeyTable[slot].converted;
    }
    // The table has no converted value for this key, so it can still be empty here. It then takes
    // the value of NameNummer, which the loop has already filled: "7" gives "7", and if both were
    // missing, both become "1".
    if (QString &lastIndex = values[slotOf(&S::NameNrLast)]; lastIndex.isEmpty())
        lastIndex = values[slotOf(&S::NameNummer)];
    return values;
}

PresetValues withLastIndex(PresetValues values, qint64 lastIndex)
{
    values[slotOf(&S::NameNrLast)] = QString::number(lastIndex);
    // An empty text would read as false anyway; this stores the flag in words. After
    // convertedValues() it is never empty.
    if (QString &setsDates = values[slotOf(&S::OFDateStatus)]; setsDates.isEmpty())
        setsDates = "False";
    return values;
}

PlistTextWriter::Pairs pairsOf(const PresetValues &values, KeyOrder order)
{
    // Made at full size first, because the saved order does not fill the places from front to
    // back.
    PlistTextWriter::Pairs pairs(values.size());
    for (qsizetype slot = 0; slot < values.size(); ++slot) {
        const PresetKey &row = PresetKeyTable[slot];
        // PDSepIDX, for example, is slot 1 with the saved place 8: it goes to index 1 in slot
        // order and to index 7 in saved order.
        pairs[order == KeyOrder::Slots ? slot : row.savedPlace - 1] = {row.key, values[slot]};
    }
    return pairs;
}
