#pragma once

#include "platform/Paths.h"

#include <QStringList>

// Every settings file is a UTF-8 XML property list whose one dict holds key/string pairs.

enum class SettingsError {
    NotAPropertyList = 1,
    NoDict,
    KeyWithoutValue,
    UnstorableText,
    FileMissing,
    NotAFolder,
    LinkToNothing,
};

template <>
struct std::is_error_code_enum<SettingsError> : std::true_type
{
};
std::error_code make_error_code(SettingsError error);

namespace PlistTextWriter {

using Pairs = QList<std::pair<QString, QString>>;

/// Replaces \a file in one step. Every value reads back as written; one that could not fails the write.
[[nodiscard]] std::error_code write(const Path &file, const Pairs &pairs);

/// False for a value that would fail the write: a name that is not UTF-8 (see decodeName()), or a text with a
/// control character other than a tab or a line end.
bool canCarry(const QString &value);

/// Deletes the hidden stand-ins that writes which were killed left in \a folder, which may be a link to a folder. The
/// items at \a spared stay, and so does whatever holds one of them.
void removeLeftOvers(const Path &folder, const Paths &spared);

} // namespace PlistTextWriter

/// The dict of a settings file that was read.
class PlistPairReader
{
public:
    static Expected<PlistPairReader> read(const Path &file);

    /// The number of the dict's elements, keys and values alike.
    qsizetype childCount() const { return m_children.size(); }

    /// The values of \a knownKeys among the first \a pairCount pairs, in the order of the keys. A key that is not
    /// there gives an empty text; of a key that stands twice, the later value counts.
    Expected<QStringList> values(const QStringList &knownKeys, qsizetype pairCount) const;

private:
    QStringList m_children; ///< the text of each element
};
