#pragma once

#include "engine/FolderTree.h"
#include "platform/FileSystem.h"

#include <QList>
#include <QString>

#include <memory>

/// Why a row was not renamed or not undone, where the reason is the job's and not the system's.
enum class RowError {
    Skipped = 1,
    NoFreeRandomName,
    ListedTwice,
    CopyChanged,
    SourceGone,
    SourceChanged,
    FolderGone,
    CopyUnchecked,
    FolderReplaced
};

template <>
struct std::is_error_code_enum<RowError> : std::true_type
{
};
std::error_code make_error_code(RowError error);

/// A name that only a few rows have. The others pay one pointer for it, as a list of a million rows is kept twice.
class RareName
{
public:
    RareName() = default;
    RareName(std::string name)
        : m_name(name.empty() ? nullptr : std::make_unique<const std::string>(std::move(name)))
    {
    }
    RareName(const RareName &other)
        : RareName(std::string(other.view()))
    {
    }
    RareName(RareName &&) = default;
    RareName &operator=(const RareName &other) { return *this = RareName(other); }
    RareName &operator=(RareName &&) = default;
    ~RareName() = default;

    std::string_view view() const { return m_name ? std::string_view(*m_name) : std::string_view(); }

private:
    std::unique_ptr<const std::string> m_name;
};

/// A piece of the text of a row, so that a column too narrow for all of it can shorten the reason before a name.
struct RowTextPiece
{
    enum Kind : quint8 {
        Words,    ///< what happened
        Joint,    ///< the marks between the other pieces
        Reason,   ///< why it was not all that was asked
        Name,     ///< where the item is now
        KeptName, ///< where something else that the row tells of is: a replaced file, or what an undo left
    };

    Kind kind;
    QString text;
};

/// What a job, or its undo, made of one row.
struct RowResult
{
    enum State : quint8 {
        Untouched,
        Renamed,
        DateNotSet,          ///< renamed, or put back, but without the job's or the former date
        AttributesNotCopied, ///< arrived in the default folder, or came back from there, but without some extended
                             ///< attributes or hard links
        ReplacedFileKept,    ///< renamed, but the file that it was to replace lives on: under the item's old name,
                             ///< or beside the item under keptName
        ReplacedFileLeft,    ///< copied, but the file that it was to replace waits in the work folder to be deleted
        SourceRemains,       ///< arrived in the default folder, but the source could not be removed
        SourcePartlyRemains, ///< arrived in the default folder, and what could not be removed of it is hidden
        NotRenamed,
        NotUndone,
        LeftInDefaultFolder, ///< moved back, but what the job made of it is still in the default folder as keptName
        PartlyLeftInDefaultFolder, ///< undone, but what could not be removed of the item that the job made in the
                                   ///< default folder is kept there as keptName
    };

    State state = Untouched;
    Place place; ///< where the item or its copy is now; after a failure, set only if it is left under a temporary name
    std::error_code reason;
    /// The name under which something else that the row tells of lives on: the file that the item was to replace,
    /// beside the item, or what an undo could not remove, in the default folder.
    RareName keptName = {};

    /// What a move or a copy that was done made of its row, with the item now at \a place.
    static RowResult of(Outcome outcome, Place place);

    bool isRenamed() const
    {
        return state == Renamed || state == DateNotSet || state == AttributesNotCopied || state == ReplacedFileKept
               || state == ReplacedFileLeft || state == SourceRemains || state == SourcePartlyRemains;
    }
    /// True when the user has to see this row.
    bool hasProblem() const { return bool(reason); }
    /// The text of the column "New file Name".
    QString text() const;
    /// The same text, piece by piece.
    QList<RowTextPiece> pieces() const;
};
