/*
 * Loads a preset and reports the outcome to the user. loadAndReport() passes its result through
 * succeededOn(), so a failed load shows a message, returns the error and never calls apply.
 */
#include "presets/manager/PresetMessages.h"

#include "platform/ui/Prompts.h"

std::error_code loadAndReport(QWidget *parent, const PresetFolder &folder, const QString &preset,
                              const std::function<void(const RenameSettings &)> &apply)
{
    const auto loaded = GetPrefFile(folder.fileOf(preset));
    if (!succeededOn(parent, folder, preset, "loaded", loaded.error()))
        return loaded.error();
    apply(loaded->settings);
    if (loaded->wasConverted) {
        showMessage(parent, inQuotes(preset)
                                + " is an old Preset.\n\nIt is converted to the new format now.\n"
                                  "Please check this Preset if it is still up-to-date and save it again.");
    }
    // A conversion is no failure: the user has seen the notice, and the caller gets no error.
    return {};
}

bool succeededOn(QWidget *parent, const PresetFolder &folder, const QString &preset, const char *done,
                 std::error_code error)
{
    if (error)
        showFailure(parent, "The Preset " + inQuotes(preset) + " could not be " + done + '.', folder.fileOf(preset),
                    error);
    return !error;
}
