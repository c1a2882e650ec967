#pragma once
// The fixed geometry of the inspection report in millimetres from the page's top-left corner:
// the frame of page 1, the section places of its two layouts (three-path meters and all
// others) and the cells of page 2.
#include <QString>

constexpr double PAGE_LEFT = 13;       // the sections' left edge
constexpr double PAGE_RIGHT = 197;     // and right edge
constexpr double TITLE_COLUMN_X = 29;  // the title column runs from PAGE_LEFT to here
constexpr double TITLE_TEXT_X = 27;    // turned section titles end their last line here
constexpr double PLANE_COLUMN_X = 29;
constexpr double COLUMN_WIDTH = 13;    // plane and path columns
constexpr double ROW = 3.1;            // a table row
constexpr double HEADER_ROW = 3.3;     // a table's first header row
constexpr double STATUS_CELL_HEIGHT = 6.2;

// The sections of page 1, tops and heights.
struct sPage1Layout
{
    double profileTop;
    double profileBottom;
    double sosTop, sosHeight;
    double transmittersTop, transmittersHeight;
    double gasTop, gasHeight;
    double calibrationTop, calibrationHeight;
};
constexpr sPage1Layout THREE_PATH_LAYOUT = {84.5, 106.4, 106.4, 25.0, 131.4, 28.1, 159.5, 31, 190.5, 21.9};
constexpr sPage1Layout SIX_PATH_LAYOUT = {84.5, 115.7, 115.7, 34.3, 150, 37.4, 187.4, 31, 218.4, 21.9};

inline const sPage1Layout& Page1Layout(bool threePath)
{
    return threePath ? THREE_PATH_LAYOUT : SIX_PATH_LAYOUT;
}

// Page 2: chart cells, their plot rectangles' margins, and the trends.
constexpr double CHART_WIDTH = 58;
constexpr double CHART_HEIGHT = 50.2;
constexpr double CHART_COLUMNS[3] = {13, 76, 139};
constexpr double CHART_ROWS[3] = {13, 68.2, 123.4};
constexpr double PLOT_LEFT = 12, PLOT_TOP = 10, PLOT_RIGHT = 15, PLOT_BOTTOM = 8;

// Fonts of the report: the layer finds Liberation Sans for this face.
inline const QString REPORT_FONT_FACE = QStringLiteral("Arial Unicode MS Standard");

// A value the meter did not give, marked as the template reports mark theirs.
inline const QString REPORT_MISSING_MARK = QStringLiteral("###");
