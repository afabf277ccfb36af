#pragma once

#include <QAction>

/// Makes Control with \a key trigger \a action, with or without Shift, and once for each press.
void setCommandKey(QAction *action, Qt::Key key);

/// A new action without a menu item, which Control with \a key triggers while \a window is active.
QAction *addCommandKey(QWidget *window, Qt::Key key);
