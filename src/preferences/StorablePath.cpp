/*
 * Tests whether a path can be written to a preset and tells the user if it can not.
 */
#include "preferences/StorablePath.h"

#include "platform/Text.h"
#include "platform/ui/Prompts.h"
#include "presets/SettingsFile.h"

bool isStorablePath(QWidget *parent, const Path &item, const QString &kind, const QString &role)
{
    const QString path = decodeName(item);
    // The class that writes the presets gives the answer, so the test follows the writer's own
    // rule.
    if (PlistTextWriter::canCarry(path))
        return true;
    showMessage(parent,
                "The " + kind + ' ' + inQuotes(path) + " can not be " + role
                    + ".\n\nIts path holds a character that a preset can not store. Please choose another one.");
    return false;
}
