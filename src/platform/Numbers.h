#pragma once

#include <QString>

/// The number that a text begins with.
struct LeadingNumber
{
    qint64 whole = 0; ///< 0 when the text begins with no number; clamped, never wrapped
    bool hasFraction = false;
};

LeadingNumber leadingNumber(QStringView text);
qint64 leadingInt64(QStringView text);
int leadingInt(QStringView text);

/// \a number padded with zeros to the length of \a pattern. A wider number is never cut.
QString formatNumber(qint64 number, QStringView pattern);

/// first + index × step, clamped to what 64 bits hold.
qint64 nthNumber(qint64 first, qint64 step, qint64 index);
