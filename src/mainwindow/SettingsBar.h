#pragma once

#include "naming/RenameSettings.h"
#include "platform/ui/Form.h"

/// The rounded status bar that shows the loaded settings: the pattern preview and the six option lamps.
class SettingsBar
{
public:
    explicit SettingsBar(const Form &window);

    void show(const RenameSettings &settings);

private:
    struct OptionLamp
    {
        Box *box;
        Label *label;

        void light(bool lit) const;
    };

    Label *PresetName;
    OptionLamp m_subFolder;
    OptionLamp m_lastIndex;
    OptionLamp m_addToBatch;
    OptionLamp m_autoQuit;
    OptionLamp m_newDate;
    OptionLamp m_fileHandling;
};
