#pragma once
// Keeping window rectangles on the monitors. The pure forms take the monitors' full
// areas, the primary monitor first; the short forms ask the screens of the application.
#include <QList>
#include <QRect>

// The farthest a stored window edge (of a window configuration) is taken: Qt's largest
// widget size on either side, so that no width, height or far edge made of two edges
// overflows. Fitting to a monitor then brings the window onto the screen.
constexpr int WINDOW_EDGE_LIMIT = 16777215;

QList<QRect> MonitorRects();

// True when the rectangle touches no monitor.
bool IsRectOffScreen(const QRect& rect, const QList<QRect>& monitors);
bool IsRectOffScreen(const QRect& rect);

// Takes the monitor the rectangle overlaps most (else the primary one), sizes the
// rectangle to at least the minimum and at most the monitor, then centres it (centre) or
// shifts it onto the monitor, keeping its size.
void FitRectToMonitor(QRect& rect, int minWidth, int minHeight, bool centre, const QList<QRect>& monitors);
void FitRectToMonitor(QRect& rect, int minWidth, int minHeight, bool centre);
