#pragma once
// The colours of the consumption window's two grids: a room among the goods shares its shade
// with a line not yet written, a package with a gifted line.
#include <QColor>

inline const QColor NewLineColour(0xE0, 0xE0, 0xE0);
inline const QColor MoneyGreen(0xC0, 0xDC, 0xC0);
inline const QColor TooltipColour(0xFF, 0xFF, 0xE1);
