#pragma once

#include "preferences/ModePanel.h"

/// The first Roman number, the step, and the texts around the numeral.
class RomanNumberingPanel : public ModePanel
{
    Q_OBJECT

public:
    explicit RomanNumberingPanel(const Form &page);

private:
    void NummerRomFeld_SelChange();
    void IncrementRomFeld_SelChange();

    TextField *NummerRomFeld;
    TextField *IncrementRomFeld;
};
