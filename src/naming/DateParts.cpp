#include "naming/DateParts.h"

#include "platform/Clock.h"

#include <QLocale>

namespace {

QStringList fieldsOf(int row)
{
    if (row < 0 || row >= std::ssize(DatePartTable))
        return {};
    return QString(DatePartTable[row].fields).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

QString GetCurrentDateTime(int row, const QString &separator)
{
    const QDateTime now = currentDateTime();
    QStringList fields = fieldsOf(row);
    for (QString &field : fields) {
        // Names are in the user's language, but numbers keep the digits that file names sort by.
        const bool isName = field == u"dddd" || field == u"MMMM";
        field = (isName ? QLocale() : QLocale::c()).toString(now, field);
    }
    return fields.join(separator);
}

bool hasSeveralFields(int row)
{
    return fieldsOf(row).size() > 1;
}
