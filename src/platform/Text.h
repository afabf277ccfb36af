#pragma once

#include <QString>

#include <string>
#include <string_view>

/// A file name or path as text, without loss: a byte that is not UTF-8 becomes a lone surrogate, which
/// encodeName() turns back into that byte.
QString decodeName(std::string_view bytes);
std::string encodeName(QStringView text);

// QString's own conversions would replace the stray bytes of a name.
QString lowerCase(const QString &text);
QString upperCase(const QString &text);

/// \a text made fit for one line on screen: control characters and stray bytes get visible stand-ins.
QString printable(QString text);

/// \a text with every "/" replaced by a look-alike, so that it names one item and never a folder as well.
QString withoutSlashes(QString text);

/// A text file's content: UTF-16 when it has that byte-order mark, else UTF-8, else Latin-1. A mark is dropped.
QString decodeTextFile(QByteArrayView bytes);

// Characters are counted as the user sees them: a letter with its accents is one, and so is an emoji.
qsizetype characterCount(const QString &text);
/// The index in \a text at which its first \a count characters end.
qsizetype characterOffset(const QString &text, qsizetype count);

/// The same bytes for all spellings of a name that differ only in case or in how accents are composed.
std::string foldedName(std::string_view name);

/// Bytes that compare in natural, case-blind order ("IMG_2" before "img_10"), the same in every locale.
std::string naturalOrderKey(std::string_view name);
