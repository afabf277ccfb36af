#pragma once

#include "support/AppFixture.h"

// What the user does in the preset drawer, as the tests of the drawer do it.

inline void openDrawer(const AppFixture &f)
{
    f.click("PrefButton");
    f.click("PresetWinButton");
}

inline void saveAs(const AppFixture &f, const QString &name)
{
    f.click("ButtSave");
    f.type("AddEditFeld", name);
    f.press(Qt::Key_Return);
}
