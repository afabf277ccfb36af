#pragma once

#include "preferences/ModePanel.h"

/// The text to insert, and after which letter.
class InsertPanel : public ModePanel
{
    Q_OBJECT

public:
    explicit InsertPanel(const Form &page);
};
