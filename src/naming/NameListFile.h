#pragma once

#include "platform/Paths.h"

#include <QStringList>

struct NameListSeparator
{
    const char *caption;
    char16_t character;
};

inline constexpr NameListSeparator NameListSeparatorTable[] = {
    {"Comma separated list", u','},
    {"Semicolon separated list", u';'},
    {"Line separated list", u'\n'},
    {"Tab separated list", u'\t'},
};

/// The names in a user's text file, divided by the separator in row \a separatorRow of the table (the first, when
/// there is no such row).
Expected<QStringList> GetNameList(const Path &file, int separatorRow);
