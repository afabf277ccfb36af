/*
 * Builds the File and Edit menus in the given bar and keeps pointers to the actions that have to
 * be connected. The helpers give each menu and action an object name, by which it can be found,
 * and a command key where there is one. Nothing is connected here: the caller does that through
 * the public pointers, and the bar has to outlive their use.
 */
#include "app/Menu.h"

#include "platform/ui/Shortcuts.h"

#include <QMenuBar>

namespace {

QMenu *addMenu(QMenuBar *bar, const char *name, const char *text)
{
    QMenu *menu = bar->addMenu(text);
    menu->setObjectName(name);
    return menu;
}

// Key_unknown stands for an item without a shortcut, as with Clear.
QAction *addItem(QMenu *menu, const char *name, const char *text, Qt::Key commandKey = Qt::Key_unknown)
{
    QAction *item = menu->addAction(text);
    item->setObjectName(name);
    if (commandKey != Qt::Key_unknown)
        setCommandKey(item, commandKey);
    return item;
}

} // namespace

Menu::Menu(QMenuBar *bar)
{
    // Keeps the bar inside the window, even on desktops that would show it elsewhere.
    bar->setNativeMenuBar(false);

    QMenu *file = addMenu(bar, "FileMenu", "&File");
    AboutTobrindelMenu = addItem(file, "AboutTobrindelMenu", "About Tobrindel ...", Qt::Key_I);
    file->addSeparator()->setObjectName("Sep");
    PreferencesMenu = addItem(file, "PreferencesMenu", "Preferences ...", Qt::Key_Comma);
    RenameMenu = addItem(file, "RenameMenu", "Rename", Qt::Key_R);
    FileQuit = addItem(file, "FileQuit", "&Quit", Qt::Key_Q);

    QMenu *edit = addMenu(bar, "EditMenu", "&Edit");
    EditUndo = addItem(edit, "EditUndo", "&Undo", Qt::Key_Z);
    edit->addSeparator()->setObjectName("UntitledMenu1");
    // These need a text field with the focus. All fields lie on sheets, which block this bar and take the keys
    // themselves.
    addItem(edit, "EditCut", "&Cut", Qt::Key_X)->setEnabled(false);
    addItem(edit, "EditCopy", "&Copy", Qt::Key_C)->setEnabled(false);
    addItem(edit, "EditPaste", "&Paste", Qt::Key_V)->setEnabled(false);
    addItem(edit, "EditClear", "&Clear")->setEnabled(false);
}
