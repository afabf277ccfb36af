/*
 * Turns what became of a row into a state, and the state into the words that the user reads. of()
 * picks the state for a move or copy that was done, pieces() words it with the reason and the
 * names, and text() joins those pieces, so both forms agree. The RowError functions let the job's
 * own reasons travel as std::error_code, like the system's.
 */
#include "engine/RowResult.h"

#include "platform/Errors.h"
#include "platform/Text.h"

namespace {

const char *message(RowError error)
{
    switch (error) {
    case RowError::Skipped: return "skipped";
    case RowError::NoFreeRandomName: return "no free random name";
    case RowError::ListedTwice: return "the item is listed twice";
    case RowError::CopyChanged: return "the copy has changed";
    case RowError::CopyUnchecked: return "the copy could not be read when it was made";
    case RowError::SourceGone: return "the copy's source is gone";
    case RowError::SourceChanged: return "the copy's source has changed";
    case RowError::FolderGone: return "the folder it goes to is gone";
    case RowError::FolderReplaced: return "a folder in its path is now a link or a file";
    }
    // Reached only by a value that is no enumerator.
    return "";
}

} // namespace

// The standard library finds this by its name when a RowError is assigned to a std::error_code, as
// in RenamePlan's refusals.
std::error_code make_error_code(RowError error)
{
    return ErrorCategory<RowError, message>::make(error);
}

// A row has room for one problem, so the order of the tests ranks them: a source that remains
// hides a kept replaced file, and that hides lost attributes. It expects an outcome that is done;
// moveBack() in the undo turns the others away first.
RowResult RowResult::of(Outcome outcome, Place place)
{
    // A folder that could be deleted only in part is hidden, so that nothing incomplete bears its name.
    if (outcome.error)
        return {outcome.hiddenRemains.empty() ? SourceRemains : SourcePartlyRemains, std::move(place), outcome.error};
    // A replaced file that a copy could not give a name of its own waits in the work folder, and goes with it.
    if (outcome.replacedFileError)
        return {outcome.replacedFileStaged ? ReplacedFileLeft : ReplacedFileKept, std::move(place),
                outcome.replacedFileError, std::move(outcome.replacedFileName)};
    if (outcome.attributeError)
        return {AttributesNotCopied, std::move(place), outcome.attributeError};
    return {Renamed, std::move(place), {}};
}

QString RowResult::text() const
{
    QString text;
    for (const RowTextPiece &piece : pieces())
        text += piece.text;
    return text;
}

QList<RowTextPiece> RowResult::pieces() const
{
    using enum RowTextPiece::Kind;
    const QString name = printable(decodeName(place.name));
    const QString why = reasonText(reason);
    // DateNotSet for a.jpg reads "Date not set (", the reason, then "): a.jpg".
    const auto told = [&](const char *lead) -> QList<RowTextPiece> {
        return {{Words, lead}, {Joint, " ("}, {Reason, why}, {Joint, "): "}, {Name, name}};
    };
    const auto toldKept = [&](const char *lead) -> QList<RowTextPiece> {
        const QString kept = printable(decodeName(keptName.view()));
        return {{Words, lead}, {KeptName, kept}, {Joint, " ("}, {Reason, why}, {Joint, "): "}, {Name, name}};
    };
    // A failed row has a place only if its item was left under a temporary name; without one the
    // text ends after the reason.
    const auto failure = [&](const char *lead) -> QList<RowTextPiece> {
        if (name.isEmpty())
            return {{Words, lead}, {Reason, why}};
        return {{Words, lead}, {Reason, why}, {Words, "; it is now called "}, {Name, name}};
    };

    switch (state) {
    // The undo reports a row that is fully put back as Untouched, which empties its text.
    case Untouched: return {};
    case Renamed: return {{Name, name}};
    case DateNotSet: return told("Date not set");
    case ReplacedFileKept:
        // An empty keptName means that the replaced file took the item's old name.
        if (!keptName.view().empty())
            return toldKept("Replaced file kept as ");
        return told("Replaced file kept under the old name");
    case ReplacedFileLeft: return told("Replaced file left in the work folder");
    case AttributesNotCopied: return told("Attributes not all copied");
    case SourceRemains: return told("Source not removed");
    case SourcePartlyRemains: return told("Source only partly removed");
    case NotRenamed: return failure("Not renamed: ");
    case NotUndone: return failure("Not undone: ");
    // Here the name is where the item is back, and keptName is what stayed behind.
    case LeftInDefaultFolder: return toldKept("Undone, but also left in the default folder as ");
    case PartlyLeftInDefaultFolder: return toldKept("Undone, but partly left in the default folder as ");
    }
    // Each state returns above; a new one needs its own case, or control runs into undefined
    // behaviour here.
    Q_UNREACHABLE();
}
