#pragma once

#include "platform/Paths.h"

#include <QPixmap>

class QWidget;

/// Hands an item to the desktop's default program. False when it is gone or nothing could be started.
[[nodiscard]] bool openOnDesktop(const Path &item);

void bringToFront(QWidget *widget);

/// A picture that is built into the program.
QPixmap picture(const QString &fileName);
