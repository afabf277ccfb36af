/*
 * Tests the stored position against the screens present now, since the one it was stored on may be
 * gone.
 */
#include "mainwindow/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

QPoint openingPosition(std::optional<QPoint> stored, int width)
{
    constexpr int SmallestTop = 44;
    constexpr int CentredTop = 170;

    if (stored && stored->x() >= 0 && stored->y() >= SmallestTop && QGuiApplication::screenAt(*stored))
        return *stored;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A window 600 wide on a screen 1440 wide opens 420 from its left edge.
    return screen.topLeft() + QPoint((screen.width() - width) / 2, CentredTop);
}
