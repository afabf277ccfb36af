#pragma once

#include <QString>

#include <system_error>

/// A family of error codes whose messages come from one function.
template <typename Code, const char *(*Message)(Code)>
class ErrorCategory final : public std::error_category
{
public:
    static std::error_code make(Code code)
    {
        static const ErrorCategory category;
        return {int(code), category};
    }

    const char *name() const noexcept override { return "tobrindel"; }
    std::string message(int code) const override { return Message(Code(code)); }
};

/// Failures of file operations for which the system has no code.
enum class FileError { NotRegularFile = 1, ChangedMeanwhile, IntoItself, LeadsBack, BothNames, LinksNotKept };

template <>
struct std::is_error_code_enum<FileError> : std::true_type
{
};
std::error_code make_error_code(FileError error);

/// The failure that errno holds.
std::error_code lastError();

/// Success when a system call returned \a result, else its failure.
[[nodiscard]] std::error_code checked(long result);

/// A few plain words that can follow a colon in a message, such as "the disk is full".
QString reasonText(std::error_code error);
