/*
 * Writes and reads small XML property lists of key/string pairs. write() builds the whole document
 * in memory and replaces the file only once every value and the size have passed. read() parses
 * the whole file and keeps the texts of the dict's elements as one flat list, from which values()
 * later picks pairs by position. Both directions share one size limit.
 */
#include "presets/SettingsFile.h"

#include "platform/Errors.h"
#include "platform/SparedEntries.h"
#include "platform/WholeFile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

namespace {

// Far beyond any real settings file, and small enough that a hostile one is refused at once.
constexpr qsizetype SizeLimit = 1024 * 1024;
// Counted from an element of the dict, which is level 1; level 17 makes the file count as damaged.
constexpr int DepthLimit = 16;

// It has no bracketed part, so enterPlist() accepts what write() makes.
const char DocumentType[] = R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
                            R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)";

const char *message(SettingsError error)
{
    switch (error) {
    case SettingsError::NotAPropertyList: return "the file is damaged, or is no property list";
    case SettingsError::NoDict: return "the file holds no settings";
    case SettingsError::KeyWithoutValue: return "a setting in the file has no value";
    case SettingsError::UnstorableText: return "a text holds a character that can not be stored";
    case SettingsError::FileMissing: return "the file is gone";
    case SettingsError::NotAFolder: return "it is not a folder";
    case SettingsError::LinkToNothing: return "it is a link that leads nowhere";
    }
    // Reached only by a number that is no enumerator, such as 0, which an error code keeps for
    // success.
    return "";
}

void writeValue(QXmlStreamWriter &xml, const QString &value)
{
    xml.writeStartElement("string");
    // A parser would read a bare carriage return as a line feed.
    const QStringList pieces = value.split(u'\r');
    // "a\rb" becomes two pieces with the reference &#13; between them. An empty value is a single
    // empty piece and gets no reference.
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        if (index > 0)
            xml.writeEntityReference("#13");
        xml.writeCharacters(pieces[index]);
    }
    xml.writeEndElement();
}

/// Reads the element that has just begun, and returns the text that stands before any element inside it.
QString readLeadingText(QXmlStreamReader &xml)
{
    QString text;
    bool leading = true;
    // Depth 1 is the element itself, so the loop stops at its own end tag, and the caller goes on
    // with the next sibling.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement()) {
            leading = false;
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters() && leading) {
            // The parser may deliver one text in several parts, so they are added up. Of
            // "ab<i>c</i>d" only "ab" is kept.
            text += xml.text();
        }
        // An entity that the parser could not resolve would silently be missing from the text. The
        // raised error also ends the loop, as atEnd() is then true.
        if (xml.isEntityReference() || depth > DepthLimit)
            xml.raiseError();
    }
    return text;
}

/// Reads up to the start of the plist element. A file that declares entities is refused before any is expanded.
bool enterPlist(QXmlStreamReader &xml)
{
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        // A bracket in the document type opens the part where entities can be declared.
        if (xml.isDTD() && xml.text().contains(u'['))
            return false;
    }
    return xml.isStartElement() && xml.name() == u"plist";
}

} // namespace

std::error_code make_error_code(SettingsError error)
{
    return ErrorCategory<SettingsError, message>::make(error);
}

std::error_code PlistTextWriter::write(const Path &file, const Pairs &pairs)
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.writeStartDocument();
    xml.writeCharacters("\n");
    xml.writeDTD(DocumentType);
    xml.writeCharacters("\n");
    xml.writeStartElement("plist");
    xml.writeAttribute("version", "1.0");
    xml.writeCharacters("\n");
    xml.writeStartElement("dict");
    for (const auto &[key, value] : pairs) {
        // Nothing has reached the disk yet, so a refused value leaves the old file as it was.
        if (!canCarry(value))
            return SettingsError::UnstorableText;
        xml.writeCharacters("\n\t");
        xml.writeTextElement("key", key);
        writeValue(xml, value);
    }
    xml.writeCharacters("\n");
    // Closes the dict and plist elements, which are still open.
    xml.writeEndDocument();

    // The keys do not go through canCarry(); the writer's own error state covers them.
    if (xml.hasError())
        return SettingsError::UnstorableText;
    return content.size() > SizeLimit ? make_error_code(std::errc::file_too_large) : writeWholeFile(file, content);
}

bool PlistTextWriter::canCarry(const QString &value)
{
    const auto isAllowed = [](QChar unit) {
        // Surrogates pass here, and isValidUtf16() checks that they are paired. XML does not allow
        // the units 0xFFFE and 0xFFFF.
        return unit < u' ' ? QStringView(u"\t\n\r").contains(unit) : unit.unicode() < 0xFFFE;
    };
    return value.isValidUtf16() && std::ranges::all_of(value, isAllowed);
}

void PlistTextWriter::removeLeftOvers(const Path &folder, const Paths &spared)
{
    // The "." gets past a folder that is itself a link; no link inside it is followed.
    const Location inside = {childPath(folder, ".")};
    // Filled when the first name is asked about and kept for the names after it.
    std::optional<SparedEntries> given;
    const auto isGiven = [&](std::string_view name) {
        if (!given) {
            given.emplace(inside);
            given->add(spared);
        }
        return given->contains(name);
    };
    std::ignore = removeTemporaryItems(inside, isGiven);
}

Expected<PlistPairReader> PlistPairReader::read(const Path &file)
{
    const auto content = readWholeFile(file, SizeLimit);
    if (!content)
        return content.error() == std::errc::no_such_file_or_directory ? SettingsError::FileMissing : content.error();
    // The parser expands entities inside the declaration itself before it reports that.
    if (content->contains("<!ENTITY"))
        return make_error_code(SettingsError::NotAPropertyList);

    QXmlStreamReader xml(*content);
    if (!enterPlist(xml))
        return make_error_code(SettingsError::NotAPropertyList);

    PlistPairReader dict;
    // Has to be remembered, since the reader moves on from this element.
    const bool hasDict = xml.readNextStartElement() && xml.name() == u"dict";
    while (hasDict && xml.readNextStartElement())
        dict.m_children.append(readLeadingText(xml));
    // Reads on to the end, so that damage behind the dict is noticed too.
    while (!xml.atEnd())
        xml.readNext();

    // Comes before the check for a dict: a file that breaks off early is reported as damaged, not
    // as one without settings.
    if (xml.hasError())
        return make_error_code(SettingsError::NotAPropertyList);
    if (!hasDict)
        return make_error_code(SettingsError::NoDict);
    return dict;
}

Expected<QStringList> PlistPairReader::values(const QStringList &knownKeys, qsizetype pairCount) const
{
    // Starts with an empty text for each key, which is what a key that is not found keeps.
    QStringList values(knownKeys.size());
    QString key;
    for (qsizetype child = 0; child < std::min(childCount(), pairCount * 2); child += 2) {
        // A key element without text repeats the key before it.
        if (!m_children[child].trimmed().isEmpty())
            key = m_children[child];
        // Unknown keys are skipped together with their values.
        const qsizetype slot = knownKeys.indexOf(key);
        if (slot < 0)
            continue;
        // With 5 elements, the one at index 4 is a key with nothing after it. That is an error
        // only if the key is a known one.
        if (child + 1 == childCount())
            return make_error_code(SettingsError::KeyWithoutValue);
        values[slot] = m_children[child + 1];
    }
    return values;
}
