#pragma once
// The arithmetic of the status-bit window: how many path columns a per-path word gets on
// this site, the colour of a bit's cell and how far the window grows to show every column.
#include "core/platform/Colour.h"

#include <QSize>
#include <vector>

class CUSM;

constexpr int STATUS_BIT_PATH_COLUMNS = 6;
constexpr int STATUS_BIT_MAX_PATH_COLUMNS = 8;
constexpr int STATUS_BIT_COLUMN_WIDTH = 30;
constexpr int STATUS_BIT_EXTRA_WIDTH = 40;
constexpr int STATUS_BIT_MIN_GRID_HEIGHT = 510;

// 6, or 7 or 8 when a meter of the site has path 7 or 8 active.
int SitePathColumns(const std::vector<CUSM*>& meters);
// The background of a value cell by the bit's state and its alarm flag.
COLORREF StatusBitCellColour(bool set, bool alarm);
// What the window must grow by so that its grid is as wide as the widest bit name plus the
// path columns and as high as all rows; (0, 0) when it is large enough.
QSize StatusBitWindowGrowth(const QSize& grid, int widestName, int pathColumns);
