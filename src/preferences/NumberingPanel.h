#pragma once

#include "preferences/ModePanel.h"

/// The first number, the step, and whether to go on from the last index.
class NumberingPanel : public ModePanel
{
    Q_OBJECT

public:
    explicit NumberingPanel(const Form &page);

    void load(const RenameSettings &settings) override;
    void loadHidden(const RenameSettings &settings) override;
    void read(RenameSettings &settings) const override;
    void store(RenameSettings &settings) const override;

private:
    void takeNumbers(const RenameSettings &settings);
    void keepStoredFormat();
    void NummerFeld_SelChange();
    void LastIndexBox_Action();
    void FormatMe(const QString &firstNumber);

    TextField *NummerFeld;
    TextField *IncrementFeld;
    CheckBox *LastIndexBox;
    QString TempValueFormat; ///< one "0" for each digit of the first number as it was last typed

    // As last loaded, whichever mode that showed. The box switches the field between the two numbers, and a save with
    // the box ticked stores them.
    qint64 m_firstNumber = 0;
    qint64 m_lastIndex = 0;
    QString m_storedFormat;
};
