#pragma once

#include "preferences/ModePanel.h"

/// The Roman numerals before and after the name, each with its separator.
class RomanAffixPanel : public ModePanel
{
    Q_OBJECT

public:
    explicit RomanAffixPanel(const Form &page);
};
