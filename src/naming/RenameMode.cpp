/*
 * Looks up the mode whose value equals the number a text begins with; "7" and "2.5" match none.
 */
#include "naming/RenameMode.h"

#include "platform/Numbers.h"

std::optional<RenameMode> renameModeOf(QStringView text)
{
    const LeadingNumber number = leadingNumber(text);
    for (const RenameModeRow &row : RenameModeTable) {
        if (qint64(row.mode) == number.whole && !number.hasFraction)
            return row.mode;
    }
    return {};
}
