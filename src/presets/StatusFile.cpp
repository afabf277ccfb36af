/*
 * Keeps the preset row and the window position from one run to the next, as three pairs in a
 * property list. prepare() clears left-overs and makes a default file if there is none,
 * FirstStatus() replaces the file, and read() turns it back into a Status.
 */
#include "presets/StatusFile.h"

#include "platform/FileSystem.h"
#include "platform/Numbers.h"
#include "presets/SettingsFile.h"

#include <filesystem>

namespace {

// Indexes both keys() and the values read for them, so the order here and there must agree.
enum Slot { Row, Left, Top };

QStringList keys()
{
    return {"PresetStatus", "WinPosLeft", "WinPosTop"};
}

} // namespace

StatusFile::StatusFile(const Path &preferencesFolder)
    : m_path(childPath(preferencesFolder, "com.Tobrindel.plist"))
{
}

std::error_code StatusFile::prepare(const Paths &spared) const
{
    // A status file that was being written when the program was killed, the first one too, left its hidden stand-in.
    // The folder is shared, but these names are ours alone.
    PlistTextWriter::removeLeftOvers(parentPath(m_path), spared);
    // Whatever is there stays, even if read() can make nothing of it.
    if (statusOf({m_path}))
        return {};
    std::error_code error;
    std::filesystem::create_directories(parentPath(m_path), error);
    return error ? error : FirstStatus({});
}

std::error_code StatusFile::FirstStatus(const Status &status) const
{
    // Without a position both coordinates are stored as empty texts.
    const std::optional<QPoint> &position = status.windowPosition;
    const QStringList key = keys();
    return PlistTextWriter::write(m_path, {{key[Row], QString::number(status.presetRow)},
                                           {key[Left], position ? QString::number(position->x()) : QString()},
                                           {key[Top], position ? QString::number(position->y()) : QString()}});
}

std::optional<Status> StatusFile::read() const
{
    const QStringList key = keys();
    const auto dict = PlistPairReader::read(m_path);
    if (!dict || dict->childCount() < key.size() * 2)
        return {};
    const auto values = dict->values(key, key.size());
    if (!values)
        return {};

    Status status = {leadingInt(values->at(Row)), {}};
    // FirstStatus() writes both coordinates or neither, so Top alone tells whether there is a
    // position.
    if (!values->at(Top).isEmpty())
        status.windowPosition = QPoint(leadingInt(values->at(Left)), leadingInt(values->at(Top)));
    return status;
}
