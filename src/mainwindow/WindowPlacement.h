#pragma once

#include <QPoint>

#include <optional>

/// Where a window of \a width opens: at the \a stored position if its title bar can be reached there, else centred.
QPoint openingPosition(std::optional<QPoint> stored, int width);
