#include "naming/NameListFile.h"

#include "platform/Text.h"
#include "platform/WholeFile.h"

Expected<QStringList> GetNameList(const Path &file, int separatorRow)
{
    // Room for a million long names. Anything larger was picked by mistake.
    constexpr qsizetype SizeLimit = 128 * 1024 * 1024;
    const auto content = readWholeFile(file, SizeLimit);
    if (!content)
        return content.error();

    const bool isRow = separatorRow >= 0 && separatorRow < std::ssize(NameListSeparatorTable);
    const QChar separator = NameListSeparatorTable[isRow ? separatorRow : 0].character;

    QString text = decodeTextFile(*content).replace(u':', u'-');
    // Editors end the last line too. That does not begin another name.
    if (text.endsWith(u'\n'))
        text.chop(text.endsWith(u"\r\n") ? 2 : 1);
    if (separator == u'\n')
        text.replace("\r\n", "\n");
    return text.isEmpty() ? QStringList() : text.split(separator);
}
