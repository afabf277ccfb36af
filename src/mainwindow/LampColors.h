#pragma once

#include <QColor>

// The colours that the job monitor and the status bar share.
inline constexpr QColor PanelColor(214, 219, 191);
inline constexpr QColor PanelEdgeColor(148, 151, 134);
inline constexpr QColor UnlitTextColor(191, 191, 191);
