#pragma once
// A dense curve is drawn as one vertical run of pixels per column. Filled one by one, a tall
// run costs the raster engine a pass per pixel row; swept from top to bottom, neighbouring
// columns that cover the same rows make one rectangle, which the engine fills a row at a
// time for all its columns.
#include <QRect>
#include <vector>

// One pixel column's run of the line: the rows top to bottom, both included.
struct sColumnRun
{
    int column;
    int top;
    int bottom;
};

// Rectangles covering exactly the pixels of the runs, given one run per column in rising
// column order. A rectangle closes where a column starts or ends within it, so there are at
// most a few per run.
std::vector<QRect> SweptRects(const std::vector<sColumnRun>& runs);
