/*
 * Binds Control keys to actions, and makes window-owned actions for keys that have no menu item.
 */
#include "platform/ui/Shortcuts.h"

#include <QWidget>

void setCommandKey(QAction *action, Qt::Key key)
{
    action->setShortcuts({QKeySequence(Qt::CTRL | key), QKeySequence(Qt::CTRL | Qt::SHIFT | key)});
    action->setAutoRepeat(false);
}

QAction *addCommandKey(QWidget *window, Qt::Key key)
{
    auto *action = new QAction(window);
    setCommandKey(action, key);
    // Being a child is not enough: the shortcut works only once a widget has the action.
    window->addAction(action);
    return action;
}
