#pragma once

#include <QString>

/// A row of the "Add current ..." popups.
struct DatePart
{
    const char *caption; ///< "-" for a dividing line
    const char *fields;  ///< QLocale formats, with a blank wherever the separator goes
};

inline constexpr DatePart DatePartTable[] = {
    {"Add current ...", ""},
    {"Date (Short)", "dd MM yyyy"},
    {"Date (Long)", "dddd d MMMM yyyy"},
    {"-", ""},
    {"Day", "dd"},
    {"Month", "MM"},
    {"Year", "yyyy"},
    {"-", ""},
    {"Day name", "dddd"},
    {"Month Name", "MMMM"},
    {"-", ""},
    {"Month name + Year", "MMMM yyyy"},
    {"-", ""},
    {"Time (Hour)", "HH"},
    {"Time (Hour + Minute)", "HH mm"},
    {"Time (Hour + Minute + Second)", "HH mm ss"},
};

/// The text of a row of the DatePartTable at this moment; empty when there is no such row.
QString GetCurrentDateTime(int row, const QString &separator);

/// True when the row's text has several fields, and so a use for a separator.
bool hasSeveralFields(int row);
