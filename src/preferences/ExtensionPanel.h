/*
 * Declares a panel that needs only a constructor, since ModePanel handles its bound field.
 */
#pragma once

#include "preferences/ModePanel.h"

/// The new extension.
class ExtensionPanel : public ModePanel
{
    Q_OBJECT

public:
    explicit ExtensionPanel(const Form &page);
};
