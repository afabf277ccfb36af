#pragma once

#include "preferences/ModePanel.h"

/// The text to find and its replacement.
class ReplacePanel : public ModePanel
{
    Q_OBJECT

public:
    explicit ReplacePanel(const Form &page);
};
