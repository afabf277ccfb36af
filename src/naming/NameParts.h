#pragma once

#include "naming/RenameSettings.h"

inline constexpr int HighestRomanNumber = 9999;

/// \a number as a Roman numeral; empty unless it lies from 1 to HighestRomanNumber.
QString GetRomanNumerals(qint64 number);

/// The extension of \a name: what follows its last dot.
QString FindXT(const QString &name);

/// \a text with the first letter of each word in upper case and all others in lower case.
QString TitleCaseFunc(const QString &text);

/// A number between the two random bounds, with as many digits as the upper one.
QString GetRandomNumber(const RenameSettings &settings);
