/*
 * Works out the pieces of a name: numerals, the extension, title case and random numbers. The
 * functions keep no state and do not call each other. The numerals come from two tables, one with
 * the symbols of each decimal place and one with the pattern of each digit.
 */
#include "naming/NameParts.h"

#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Text.h"

namespace {

/// The characters after which a new word begins.
constexpr QStringView TitleCaseSeparatorCharset =
    u" !\"#%&'()*+,-./;<=>?@[\\]^_`{|}~0123456789"
    u"\u00A0£¥§¨©ª«¬®¯°±´µ·º»¿÷ˆˇ˘˙˚˛˜˝Ωπ–—‘’‚“”„†‡•…‰‹›⁄™∆∑√∞∫≈≠≤≥◊\uF8FF";

struct RomanPlace
{
    int value;
    QStringView symbols[3]; ///< for one, five and ten
};

// The combining overline multiplies a symbol by 1000, which lets the thousands run up to 9.
constexpr RomanPlace RomanPlaces[] = {
    {1000, {u"M", u"V\u0305", u"X\u0305"}},
    {100, {u"C", u"D", u"M"}},
    {10, {u"X", u"L", u"C"}},
    {1, {u"I", u"V", u"X"}},
};

/// Each digit as indexes into the symbols of its place.
constexpr std::string_view RomanDigits[] = {"", "0", "00", "000", "01", "1", "10", "100", "1000", "02"};

} // namespace

QString GetRomanNumerals(qint64 number)
{
    QString numeral;
    if (number < 1 || number > HighestRomanNumber)
        return numeral;
    // 1994 has the digits 1, 9, 9 and 4, whose patterns "0", "02", "02" and "01" give M, CM, XC
    // and IV.
    for (const RomanPlace &place : RomanPlaces) {
        for (const char symbol : RomanDigits[number / place.value % 10])
            numeral += place.symbols[symbol - '0'];
    }
    return numeral;
}

QString FindXT(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.sliced(dot + 1);
}

QString TitleCaseFunc(const QString &text)
{
    QString result;
    bool startsWord = true;
    for (qsizetype index = 0; index < text.size();) {
        // A surrogate pair is converted as one character. The index moves on by the source's
        // length, because the converted text can be longer.
        const QString character = text.mid(index, text[index].isHighSurrogate() ? 2 : 1);
        result += startsWord ? upperCase(character) : lowerCase(character);
        // Digits are separators too, so "2nd" becomes "2Nd".
        startsWord = TitleCaseSeparatorCharset.contains(result.back(), Qt::CaseInsensitive);
        index += character.size();
    }
    return result;
}

QString GetRandomNumber(const RenameSettings &settings)
{
    const int number = randomInRange(leadingInt(settings.RandomRangeU), leadingInt(settings.RandomRangeO));
    return formatNumber(number, settings.RandomRangeO);
}
