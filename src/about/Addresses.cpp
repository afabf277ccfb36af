/*
 * Turns a stored text into a readable one by undoing Base64 and three-digit character codes in two
 * layers, then cutting the padding off the end.
 */
#include "about/Addresses.h"

#include "platform/Numbers.h"

namespace {

// Reads three digits per character and skips the fillers between them: "072x105" with one filler
// gives 72 and 105, so "Hi". Negative values become 0.
QString fromCodes(const QByteArray &codes, int fillerCount)
{
    constexpr int CodeLength = 3;
    QString text;
    for (qsizetype start = 0; start < codes.size(); start += CodeLength + fillerCount)
        text += QChar(std::max(0, leadingInt(QString::fromLatin1(codes.mid(start, CodeLength)))));
    return text;
}

} // namespace

QString NeshoonBede(const QByteArray &storedText)
{
    constexpr QChar Padding(251);
    const QString inner = fromCodes(QByteArray::fromBase64(QByteArray::fromBase64(storedText)), 1);
    QString text = fromCodes(QByteArray::fromBase64(inner.toLatin1()), 2);
    while (text.endsWith(Padding))
        text.chop(1);
    return text;
}
