#pragma once
// The table of the site overview: eight columns whose three value columns share the width
// left by the fixed ones (and lend what they can spare to a column whose heading needs it),
// and one row of 40 pixels per meter under a header row.
#include <QRect>
#include <array>

constexpr int SITE_COLUMNS = 8;
constexpr int SITE_ROW_HEIGHT = 40;
constexpr int SITE_MIN_WIDTH = 1001; // the design width; narrower clients first narrow the value columns
constexpr int SITE_CELL_INDENT = 5;

enum ESiteColumn {
    SITE_NAME = 0, SITE_SERIAL, SITE_STATE, SITE_PERFORMANCE, SITE_FLOW, SITE_VELOCITY, SITE_SOS, SITE_SWITCHES
};

// The column widths for a client width, over the content's width. headingWidths: the width
// each column's heading needs; valueWidths: the width a value column's widest value needs
// with its unit (and the flow's arrow). A column whose heading needs more is given what the
// value columns have beyond their widest value and their own heading, as far as that goes,
// and the value columns give it in proportion to what each has to spare.
std::array<int, SITE_COLUMNS> SiteColumnWidths(int clientWidth, const std::array<int, SITE_COLUMNS>& headingWidths = {},
                                               const std::array<int, SITE_COLUMNS>& valueWidths = {});
// The content's width: the client's from SITE_MIN_WIDTH on; below it the client's as long as
// every column keeps what it needs (or its width at SITE_MIN_WIDTH, where that is less), and
// the narrowest such width for a narrower client, which then scrolls.
int SiteContentWidth(int clientWidth, const std::array<int, SITE_COLUMNS>& headingWidths = {},
                     const std::array<int, SITE_COLUMNS>& valueWidths = {});
int SiteContentHeight(int meters);
// The meter row under a content y (the scroll position added), -1 for the header and
// for anything below the last meter.
int SiteRowAt(int contentY, int meters);

// Where the flow text ends in its cell: the texts of all rows end at one x, so that a
// value of the widest form (measured) with its unit stands centred with its arrow.
int SiteFlowTextRight(const QRect& cell, int widestTextWidth);
// The width a value column needs for its widest text: the flow's with its arrow, centred.
int SiteValueWidth(int column, int widestTextWidth);
constexpr int SITE_ARROW_GAP = 5;
constexpr int SITE_ARROW_SIZE = 16;
