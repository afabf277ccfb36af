/*
 * Describes in words or by a sample what the settings do to a name. Modes that build a name from
 * pieces go through NameComposer with a placeholder for the old name, so the sample follows the
 * same rules as a job. Modes that edit the old name mostly get a fixed sentence, since a
 * placeholder would not show the effect.
 */
#include "naming/Previews.h"

#include "naming/NameComposer.h"

namespace {

const char SourceName[] = "(SourceFileName)";

QString nameCountText(qsizetype count)
{
    if (count == 0)
        return "Name List File can NOT be found.";
    return QString("%1 %2 from list file has been loaded.").arg(count).arg(count == 1 ? "name" : "names");
}

QString truncationText(int count, const char *side)
{
    return QString("Truncates %1 letters of the File Name from %2.").arg(count).arg(side);
}

} // namespace

std::optional<QString> patternPreview(const RenameSettings &settings)
{
    const auto mode = settings.mode();
    // Negative date rows matter only where the prefix and suffix texts are used; other modes get
    // their preview regardless.
    if (!mode || (usesAffixes(*mode) && (settings.MenuPrefix < 0 || settings.MenuSuffix < 0)))
        return {};

    switch (*mode) {
    case RenameMode::FindAndReplace: return "Replace " + settings.NameFind + " with " + settings.NameReplace;
    // The brackets are needed: SourceName is a plain array, and adding a char to it directly would
    // be pointer arithmetic.
    case RenameMode::NewExtension: return SourceName + ('.' + settings.FileExtensionNEW);
    case RenameMode::Lowercase: return "(source file name)  <- All letters in lowercase.";
    case RenameMode::Uppercase: return "(SOURCE FILE NAME)  <- All letters in cap.";
    case RenameMode::Titlecase: return "(Source File-Name) <- Each word begins with cap.";
    case RenameMode::TruncateLeft: return truncationText(settings.TruncatePiece, "left");
    case RenameMode::TruncateRight: return truncationText(settings.TruncatePiece, "right");
    case RenameMode::InsertAtPosition:
        return QString("Adds the preset String after letter position %1 .").arg(settings.AddAtPos);
    case RenameMode::NameList: return nameCountText(settings.ImportFileListArray.size());
    default:
        const NameComposer composer(*mode, settings);
        // A fixed mark stands for the random number, so the line does not change each time it is
        // shown.
        return composer.newStem(SourceName, isRandom(*mode) ? "<Random #>" : composer.variablePart(0));
    }
}

QString liveExample(RenameMode mode, const RenameSettings &settings)
{
    // The mode comes from the caller and may differ from the one stored in the settings; the
    // composer follows the caller's.
    const NameComposer composer(mode, settings);
    const auto line = [&](int row) { return composer.newStem(SourceName, composer.variablePart(row)); };
    const QString sample = "My Source File Name";

    switch (mode) {
    case RenameMode::Numbering:
    // Three rows show the step as well as the start: Roman numbering from 5 in steps of 10 gives
    // V, XV and XXV.
    case RenameMode::RomanNumbering: return line(0) + '\n' + line(1) + '\n' + line(2);
    case RenameMode::FindAndReplace:
        return "Replace:  " + settings.NameFind + "\nwith:  " + settings.NameReplace + "\n in " + SourceName;
    case RenameMode::NewExtension: return '\n' + line(0) + '.' + settings.FileExtensionNEW;
    case RenameMode::Lowercase: return "sOuRce fiLE nAMme\n\nsource file name";
    case RenameMode::Uppercase: return "sOuRce fiLE nAMme\n\nSOURCE FILE NAME";
    case RenameMode::Titlecase: return "sOuRce fiLE-nAMme\n\nSource File-Name";
    // Truncating has no variable part, so an empty one will do. A piece of 3 leaves "Source File
    // Name".
    case RenameMode::TruncateLeft: return sample + "\n\n——>" + composer.newStem(sample, {});
    case RenameMode::TruncateRight: return sample + "\n\n" + composer.newStem(sample, {}) + "<——";
    case RenameMode::InsertAtPosition: return sample + "\n\n" + composer.newStem(sample, {});
    case RenameMode::NameList: return "\nCheck the file name list.";
    // The random modes end up here and show a really drawn number, which changes with each call.
    default: return '\n' + line(0);
    }
}
