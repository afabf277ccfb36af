#pragma once

#include "preferences/ModePanel.h"

/// The text before or after the name, with an optional date.
class AffixPanel : public ModePanel
{
    Q_OBJECT

public:
    /// What tells the prefix panel from its twin.
    struct Side;
    static const Side Prefix;
    static const Side Suffix;

    AffixPanel(const Form &page, const Side &side);

    void prepareFor(RenameMode mode) override;
    void load(const RenameSettings &settings) override;
    void read(RenameSettings &settings) const override;
    void store(RenameSettings &settings) const override;

    void loadDateRow(const RenameSettings &settings);

private:
    void DateMenu_Change();

    const Side &m_side;
    int m_pageTop; ///< in the window
    CheckBox *m_addAfter;
    PopupMenu *m_dateMenu;
    Label *m_sample;
    Label *m_dateSeparatorCaption;
    PopupMenu *m_dateSeparator;
    Label *m_outerSeparatorCaption;
    PopupMenu *m_outerSeparator; ///< between the date and the rest of the name
};
