#pragma once

#include "naming/RenameSettings.h"
#include "platform/Expected.h"

#include <string>
#include <string_view>

/// Why a row gets no new name.
enum class NameError { EmptyName = 1, ReservedName, ControlCharacter, TemporaryName };

template <>
struct std::is_error_code_enum<NameError> : std::true_type
{
};
std::error_code make_error_code(NameError error);

/// Builds names in one mode. The job, the pattern preview and the live example all use it, so they cannot disagree.
class NameComposer
{
public:
    NameComposer(RenameMode mode, RenameSettings settings);

    /// What tells row \a row from the others: its number, numeral or listed name, or a new random number.
    QString variablePart(int row) const;

    /// The new name, without extension, of an item that was called \a stem.
    QString newStem(const QString &stem, const QString &variablePart) const;

    /// The whole new name of the item \a name in row \a row, fit to be given to a file.
    Expected<std::string> newName(std::string_view name, int row) const;

private:
    int romanNumber(int row) const;

    RenameMode m_mode;
    RenameSettings m_settings;
    QString m_prefixPart;
    QString m_suffixPart;
};
