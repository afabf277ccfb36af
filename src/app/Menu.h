#pragma once

class QAction;
class QMenuBar;

/// Fills the menu bar, and names the items that the application has to wire.
struct Menu
{
    explicit Menu(QMenuBar *bar);

    QAction *AboutTobrindelMenu;
    QAction *PreferencesMenu;
    QAction *RenameMenu;
    QAction *FileQuit;
    QAction *EditUndo;
};
