/*
 * Converts file names between bytes and QString without losing bytes that are not UTF-8, and
 * derives shown, case-converted and sortable forms of text. Decoding stores such a byte as a lone
 * low surrogate; encoding, case conversion and folding find it by one shared test and pass it
 * through unchanged. The sort key is built on the folded name, so it ignores case and accent
 * composition too.
 */
#include "platform/Text.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <bit>

namespace {

// Only bytes from 0x80 up can be stray, so they land in 0xDC80 to 0xDCFF. Valid UTF-8 never
// decodes to a lone surrogate.
constexpr char16_t StrayByteBase = 0xDC00;
// The fonts that desktops ship have no control pictures, so a line end shows as the return arrow they do have.
constexpr char16_t LineEndSign = 0x21B5;
constexpr char16_t DivisionSlash = 0x2215;

bool isAscii(std::string_view bytes)
{
    return std::ranges::all_of(bytes, [](uchar byte) { return byte < 0x80; });
}

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

bool isStrayByte(QStringView text, qsizetype index)
{
    // A low surrogate right after a high one is half of a real character, such as an emoji; after
    // another stray byte it is stray too.
    return text[index].isLowSurrogate() && (index == 0 || !text[index - 1].isHighSurrogate());
}

/// Applies \a convert to the stretches of \a text between its stray bytes.
template <typename Convert>
QString convertAroundStrayBytes(const QString &text, Convert convert)
{
    QString converted;
    qsizetype start = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (isStrayByte(text, index)) {
            converted += convert(text.sliced(start, index - start)) + text[index];
            start = index + 1;
        }
    }
    return start == 0 ? convert(text) : converted + convert(text.sliced(start));
}

/// The length of the valid UTF-8 sequence that \a bytes begin with, or 0.
size_t sequenceLength(std::string_view bytes)
{
    // The leading one bits of the first byte give the length: 0xE2 has three, ASCII none, hence
    // the minimum of 1. A lone continuation byte also gives 1, but is not valid. The view must not
    // be empty.
    const size_t length = std::max(1, std::countl_one(uchar(bytes.front())));
    return length <= bytes.size() && QByteArrayView(bytes.data(), length).isValidUtf8() ? length : 0;
}

/// True when every code unit is a character of its own, which spares the costly search for boundaries.
bool isSimple(const QString &text)
{
    constexpr char16_t FirstCombiningMark = 0x300;
    return std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < FirstCombiningMark; });
}

} // namespace

QString decodeName(std::string_view bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));

    // The flag keeps a leading byte-order mark as a character, so that encodeName() can give its
    // bytes back.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text;
    while (!bytes.empty()) {
        // Each round takes the longest valid stretch, perhaps empty, and the one byte that ended
        // it: the bytes 0x61 0xE9 become "a" and 0xDCE9.
        size_t valid = 0;
        while (const size_t length = valid < bytes.size() ? sequenceLength(bytes.substr(valid)) : 0)
            valid += length;
        text += QString(decode(QByteArrayView(bytes.data(), valid)));
        if (valid < bytes.size())
            text += QChar(StrayByteBase + uchar(bytes[valid++]));
        bytes.remove_prefix(valid);
    }
    return text;
}

std::string encodeName(QStringView text)
{
    std::string bytes;
    if (std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < 0x80; })) {
        bytes.resize(text.size());
        std::ranges::transform(text, bytes.begin(), &QChar::toLatin1);
        return bytes;
    }

    qsizetype start = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (isStrayByte(text, index)) {
            bytes += text.sliced(start, index - start).toUtf8().toStdString();
            // 0xDCE9 gives 0xE9 back. Setting the top bit keeps any other lone low surrogate from
            // turning into an ASCII byte such as "/".
            bytes += char(text[index].cell() | 0x80);
            start = index + 1;
        }
    }
    return bytes + text.sliced(start).toUtf8().toStdString();
}

QString lowerCase(const QString &text)
{
    return convertAroundStrayBytes(text, [](const QString &stretch) { return stretch.toLower(); });
}

QString upperCase(const QString &text)
{
    return convertAroundStrayBytes(text, [](const QString &stretch) { return stretch.toUpper(); });
}

QString printable(QString text)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar unit = text.at(index);
        if (unit == u'\n' || unit == u'\r')
            text[index] = QChar(LineEndSign);
        else if (unit < u' ' || isStrayByte(text, index) || unit == QChar::LineSeparator
                 || unit == QChar::ParagraphSeparator)
            text[index] = QChar::ReplacementCharacter;
    }
    return text;
}

QString withoutSlashes(QString text)
{
    text.replace(u'/', DivisionSlash);
    return text;
}

QString decodeTextFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16).decode(bytes);
    // The mark goes before the validity check, so that the Latin-1 fallback does not show it
    // either.
    if (constexpr QByteArrayView Utf8Mark = "\xEF\xBB\xBF"; bytes.startsWith(Utf8Mark))
        bytes = bytes.sliced(Utf8Mark.size());
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

qsizetype characterCount(const QString &text)
{
    if (isSimple(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0 and returns -1 past the end, so each boundary found closes one
    // character.
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

qsizetype characterOffset(const QString &text, qsizetype count)
{
    count = std::clamp<qsizetype>(count, 0, text.size());
    if (isSimple(text))
        return count;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Stopping at the end matters: one more step would make the position -1.
    for (; count > 0 && finder.position() < text.size(); --count)
        finder.toNextBoundary();
    return finder.position();
}

std::string foldedName(std::string_view name)
{
    // Decomposing makes a composed and a decomposed "É" both end as "e" and U+0301.
    const auto fold = [](const QString &text) { return text.toCaseFolded().normalized(QString::NormalizationForm_D); };
    if (!isAscii(name))
        return encodeName(convertAroundStrayBytes(decodeName(name), fold));
    std::string folded(name);
    for (char &byte : folded) {
        if (byte >= 'A' && byte <= 'Z')
            byte += 'a' - 'A';
    }
    return folded;
}

std::string naturalOrderKey(std::string_view name)
{
    const std::string folded = foldedName(name);
    std::string key;
    for (auto next = folded.begin(); next != folded.end();) {
        if (!isDigit(*next)) {
            key += *next++;
            continue;
        }
        // A number sorts where the digits do; among numbers, by how many digits count and then by those digits.
        const auto end = std::find_if_not(next, folded.end(), isDigit);
        // Leading zeros are dropped, so "7" and "007" share a key. A number of zeros only leaves
        // no digits and a count of 0, so a key can hold null bytes.
        const auto first = std::find_if(next, end, [](char digit) { return digit != '0'; });
        key += '0';
        // "IMG_2" has the count 1 and "img_10" the count 2, so the count decides before any digit
        // is compared.
        key += char(std::min<ptrdiff_t>(end - first, UCHAR_MAX));
        key.append(first, end);
        next = end;
    }
    return key;
}
