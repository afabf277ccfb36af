#pragma once

#include "preferences/ModePanel.h"

/// Says what the chosen change of case does. There is nothing to set.
class CasePanel : public ModePanel
{
    Q_OBJECT

public:
    explicit CasePanel(const Form &page);

    void prepareFor(RenameMode mode) override;

private:
    Label *CharHandlingField;
};
