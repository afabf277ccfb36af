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
    return "";
}

} // namespace

std::error_code make_error_code(RowError error)
{
    return ErrorCategory<RowError, message>::make(error);
}

QString RowResult::text() const
{
    const QString name = printable(decodeName(place.name));
    const auto failure = [&](const char *lead) -> QString {
        return lead + reasonText(reason) + (name.isEmpty() ? QString() : "; it is now called " + name);
    };

    switch (state) {
    case Untouched: return {};
    case Renamed: return name;
    case DateNotSet: return "Date not set (" + reasonText(reason) + "): " + name;
    case ReplacedFileKept:
        if (!replacedFileName.view().empty())
            return "Replaced file kept as " + printable(decodeName(replacedFileName.view())) + " (" + reasonText(reason)
                   + "): " + name;
        return "Replaced file kept under the old name (" + reasonText(reason) + "): " + name;
    case ReplacedFileLeft: return "Replaced file left in the work folder (" + reasonText(reason) + "): " + name;
    case AttributesNotCopied: return "Attributes not all copied (" + reasonText(reason) + "): " + name;
    case SourceRemains: return "Source not removed (" + reasonText(reason) + "): " + name;
    case SourcePartlyRemains: return "Source only partly removed (" + reasonText(reason) + "): " + name;
    case NotRenamed: return failure("Not renamed: ");
    case NotUndone: return failure("Not undone: ");
    }
    Q_UNREACHABLE();
}
