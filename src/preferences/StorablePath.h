#pragma once

#include "platform/Paths.h"

class QWidget;

/// Whether a preset can store the path of \a item, the \a kind ("folder" or "file") that is to become \a role. If
/// not, the user is told so now, while the item is given, rather than by every later save failing.
bool isStorablePath(QWidget *parent, const Path &item, const QString &kind, const QString &role);
