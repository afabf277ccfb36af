#pragma once

#include "preferences/ModePanel.h"

/// The range of the random number and the texts on its sides. Each of the two random modes has such a panel.
class RandomPanel : public ModePanel
{
    Q_OBJECT

public:
    RandomPanel(const Form &page, RenameMode mode);

    void store(RenameSettings &settings) const override;

    /// Both panels edit the same settings: from now on each edit here is repeated in \a twin.
    void mirrorInto(RandomPanel &twin);

private:
    QList<TextField *> m_fields;
};
