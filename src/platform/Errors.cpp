/*
 * Turns failures into std::error_code values, and those into short phrases for the user. Results
 * of system calls go through checked(), which picks up errno, while FileError values get a
 * category whose texts come from message(). reasonText() looks for a plain wording first and falls
 * back on the code's own message.
 */
#include "platform/Errors.h"

#include <cerrno>

namespace {

const char *message(FileError error)
{
    switch (error) {
    case FileError::NotRegularFile: return "it is not a regular file";
    case FileError::ChangedMeanwhile: return "it changed while it was copied";
    case FileError::IntoItself: return "a folder can't go into itself";
    case FileError::LeadsBack: return "a folder in it leads back to it";
    case FileError::BothNames: return "it has the new name as well as the old one";
    case FileError::LinksNotKept: return "some hard links became separate files";
    }
    return "";
}

constexpr std::pair<std::errc, const char *> PlainReasons[] = {
    {std::errc::no_such_file_or_directory, "the item is gone"},
    {std::errc::permission_denied, "no permission"},
    {std::errc::operation_not_permitted, "no permission"},
    {std::errc::read_only_file_system, "the disk is read-only"},
    {std::errc::no_space_on_device, "the disk is full"},
    {std::errc::filename_too_long, "the name is too long"},
    {std::errc::file_exists, "the name is taken"},
    {std::errc::directory_not_empty, "the name is taken"},
    {std::errc::file_too_large, "the file is too large"},
    {std::errc::invalid_argument, "the disk does not accept the name"},
};

} // namespace

std::error_code make_error_code(FileError error)
{
    return ErrorCategory<FileError, message>::make(error);
}

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

std::error_code checked(long result)
{
    return result < 0 ? lastError() : std::error_code();
}

QString reasonText(std::error_code error)
{
    for (const auto &[code, reason] : PlainReasons) {
        // The table holds portable conditions, so a code matches by its meaning, whether its
        // category is the generic or the system one.
        if (error == code)
            return reason;
    }
    const QString text = QString::fromStdString(error.message());
    // Only the first letter changes: "Input/output error" becomes "input/output error".
    return text.left(1).toLower() + text.mid(1);
}
