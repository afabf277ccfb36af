/*
 * Reads whole numbers from the start of a text and writes numbers padded with zeros. Parsing
 * shares its arithmetic with nthNumber(), which computes in 128 bits and clamps the result to 64.
 */
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace {

__extension__ using Int128 = __int128;

template <typename Narrow, typename Wide>
Narrow clamped(Wide value)
{
    return Narrow(std::clamp<Wide>(value, std::numeric_limits<Narrow>::min(), std::numeric_limits<Narrow>::max()));
}

bool isDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

} // namespace

LeadingNumber leadingNumber(QStringView text)
{
    text = text.trimmed();
    const int sign = text.startsWith(u'-') ? -1 : 1;
    auto next = text.begin() + (sign < 0 || text.startsWith(u'+') ? 1 : 0);

    LeadingNumber number;
    // Each digit carries the sign, so the lowest qint64 is reached without its positive
    // counterpart, which would not fit: "-12" gives -1, then -1 × 10 - 2 = -12.
    for (; next != text.end() && isDigit(*next); ++next)
        number.whole = nthNumber(sign * next->digitValue(), number.whole, 10);
    if (next != text.end() && *next == u'.') {
        const auto end = std::find_if_not(++next, text.end(), isDigit);
        number.hasFraction = std::any_of(next, end, [](QChar digit) { return digit != u'0'; });
    }
    return number;
}

qint64 leadingInt64(QStringView text)
{
    return leadingNumber(text).whole;
}

int leadingInt(QStringView text)
{
    return clamped<int>(leadingInt64(text));
}

QString formatNumber(qint64 number, QStringView pattern)
{
    std::array<char, std::numeric_limits<quint64>::digits10 + 1> buffer;
    // Unsigned subtraction gives the magnitude even of the lowest qint64.
    const quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    char *const end = std::to_chars(buffer.begin(), buffer.end(), magnitude).ptr;

    QString text(std::max<qsizetype>(pattern.size(), end - buffer.begin()), u'0');
    std::transform(buffer.begin(), end, text.end() - (end - buffer.begin()), QChar::fromLatin1);
    // The sign comes on top of the padded width: -5 with the pattern "001" becomes "-005".
    return number < 0 ? u'-' + text : text;
}

qint64 nthNumber(qint64 first, qint64 step, qint64 index)
{
    return clamped<qint64>(first + Int128(step) * index);
}
