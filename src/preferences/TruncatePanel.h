#pragma once

#include "preferences/ModePanel.h"

/// How many characters to cut from the left or the right.
class TruncatePanel : public ModePanel
{
    Q_OBJECT

public:
    explicit TruncatePanel(const Form &page);

    void prepareFor(RenameMode mode) override;

private:
    Label *TruncateText2;
};
