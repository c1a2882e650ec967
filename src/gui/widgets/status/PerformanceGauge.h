#pragma once
// The ring gauge of a meter's performance: the gauge picture with an arc whose sweep is the
// performance, coloured by the meter's minimum limits.
#include "core/platform/Colour.h"

class CScreenDC;
struct sUsmLimits;

constexpr int GAUGE_SIZE = 32;

// Draws the gauge with its top-left corner at (x, y). With tintPicture the picture takes
// the arc's colour when the value is below a limit.
void DrawPerformanceGauge(CScreenDC& dc, int x, int y, double percent, const sUsmLimits& limits, bool tintPicture);
