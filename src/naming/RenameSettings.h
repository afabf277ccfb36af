#pragma once

#include "naming/RenameMode.h"

#include <QStringList>

/// Everything that decides what a job does: the 48 settings of a preset, and what loading it derives from them.
struct RenameSettings
{
    QString RenameMenuIndex; ///< the RenameMode as decimal text

    // Numbering
    qint64 NameNummer = 0;
    QString NameNummerFormat; ///< one "0" for each digit
    qint64 NameIncrement = 0;
    bool NameNrLastStatus = false; ///< go on from NameNrLast instead of starting at NameNummer
    qint64 NameNrLast = 0;         ///< the number after the last item of the last job

    // The prefix and its date. Each separator is kept with the row of the popup that shows it.
    QString NamePrefix;
    int MenuPrefix = 0;      ///< row of the DatePartTable
    bool PrefixAddA = false; ///< the date stands after the text
    QString PrefixDSep;      ///< between the fields of the date
    int PrefixDSepIDX = 0;
    QString PrefixPSep; ///< after the date
    int PrefixPSepIDX = 0;

    // The suffix and its date
    QString NameSuffix;
    int MenuSuffix = 0;
    bool SuffixAddA = false;
    QString SuffixDSep;
    int SuffixDSepIDX = 0;
    QString SuffixSSep; ///< before the date
    int SuffixSSepIDX = 0;

    // Random numbers. The bounds are text because the length of the upper one is the number of digits.
    QString RandomRangeU;
    QString RandomRangeO;
    QString RandomPrefix;
    QString RandomSuffix;

    // Editing the old name
    QString NameFind;
    QString NameReplace;
    QString FileExtensionNEW;
    int TruncatePiece = 0;
    int AddAtPos = 0;
    QString AddAtPosText;

    // Roman numbering
    int RomNameNummer = 0;
    int RomNameIncrement = 0;
    QString RomNamePrefix;
    QString RomNameSuffix;

    // Roman numerals around the old name
    int RomAddPrefix = 0;
    int RomAddSuffix = 0;
    QString RomAddPrefixSep;
    QString RomAddSuffixSep;

    // Name list
    QString ImportFileListPath;
    int ImportFileListSep = 0; ///< row of the NameListSeparatorTable

    // Options of every mode
    QString DefaultTargetFolder;
    bool UseCopyFile = false;
    bool UseMoveFile = false;
    bool AddFilesStatus = false; ///< a drop adds to a waiting list instead of replacing it
    bool SubFolderStatus = false;
    bool OFDateStatus = false; ///< items get the job's time as their date
    bool QuitAfterJob = false;
    int PrefTabIndex = 0;

    // Derived when a preset is loaded, and not stored in it
    QString TempPrefixZu; ///< the prefix's date with its separator
    QString TempSuffixZu;
    QStringList ImportFileListArray;

    std::optional<RenameMode> mode() const { return renameModeOf(RenameMenuIndex); }
    /// The number that the next job gives its first item.
    qint64 firstNumber() const { return NameNrLastStatus ? NameNrLast : NameNummer; }
    /// True when jobs write their last index back into the preset.
    bool keepsLastIndex() const { return RenameMenuIndex == u"0"; }

    bool operator==(const RenameSettings &) const = default;
};
