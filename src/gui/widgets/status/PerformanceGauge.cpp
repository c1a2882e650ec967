/*
 * Draws the ring picture and then the performance arc over it, with one colour worked out from the
 * limits for both.
 */
#include "gui/widgets/status/PerformanceGauge.h"

#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/status/UsmStatusStrip.h"
#include "gui/ui/draw/ScreenDC.h"

#include <QPainter>

namespace {

// An inset of 5 on both sides of 22 pixels adds up to GAUGE_SIZE, 32.
constexpr int RING_INSET = 5;
constexpr int RING_SIZE = 22;
constexpr double RING_WIDTH = 3;
constexpr double ARC_END = 270.0; // the arc ends at the top, clockwise from the x-axis

} // namespace

void DrawPerformanceGauge(CScreenDC& dc, int x, int y, double percent, const sUsmLimits& limits, bool tintPicture)
{
    const COLORREF colour = PerformanceColour(percent, limits);
    if (tintPicture && colour != CLR_DIAG_OK)
        DrawPngTinted(dc.Painter(), x, y, IDP_PERFORMANCE_RING, colour);
    else
        dc.DrawPng(x, y, IDP_PERFORMANCE_RING);
    const double sweep = PerformanceSweep(percent);
    // The end stays fixed and the start moves back: a sweep of 90 runs from 180 to 270.
    dc.DrawArc(x + RING_INSET, y + RING_INSET, RING_SIZE, RING_SIZE, ARC_END - sweep, sweep, colour, RING_WIDTH);
}
