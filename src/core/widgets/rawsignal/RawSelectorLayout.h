#pragma once
// Where the raw-data path selector draws its rows and what a click hits. Rows follow one
// another from the top, 74 pixels each; a path that is not present takes no room. A row
// holds "Pfad n", then in the progress column the percent bar while a read runs, else,
// after the first result, the refresh button and the result text; below, the two
// direction boxes with their numbers.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <vector>

constexpr int RAW_SELECTOR_TOP = 10;
constexpr int RAW_SELECTOR_ROW_HEIGHT = 74;
constexpr int RAW_SELECTOR_WIDTH = 100;
constexpr int RAW_SELECTOR_COLUMN_GAP = 20;   // after the widest label
constexpr int RAW_SELECTOR_BUTTON = 16;       // refresh button and direction boxes
constexpr int RAW_SELECTOR_RESULT_OFFSET = 24;
constexpr int RAW_SELECTOR_BAR_WIDTH = 75;
constexpr int RAW_SELECTOR_BOXES_OFFSET = 30; // from the label to the first box
constexpr int RAW_SELECTOR_BOX_PITCH = 22;
constexpr int RAW_SELECTOR_BOX_X = 10;
constexpr int RAW_SELECTOR_BOX_LABEL_X = 36;
constexpr int RAW_SELECTOR_MAX_ROWS = 8;

struct sRawSelectorRowState
{
    bool present = false;
    bool hasResult = false;
    int progress = -1;        // per cent, -1 when no read runs
};

struct sRawSelectorRow
{
    int path = 0;
    QPoint label;             // "Pfad n"
    QPoint bar;               // the percent bar, while a read runs
    QRect refresh;            // empty unless the button is drawn
    QRect result;             // empty unless the result is drawn
    QRect boxes[2];
    QPoint boxLabels[2];
};

// The present rows among the first rowCount (3 or 8), in content coordinates; columnX is
// where the progress column starts, right the content's right edge.
std::vector<sRawSelectorRow> LayoutSelectorRows(const std::array<sRawSelectorRowState, RAW_SELECTOR_MAX_ROWS>& rows,
                                                int rowCount, int columnX, int right);
// The content's size for 3 or 8 rows, whatever rows are present.
QSize SelectorContentSize(int rowCount);

struct sRawSelectorHit
{
    enum EWhat { None, Refresh, Box } what = None;
    int path = -1;
    int direction = -1;
};
// What a point (content coordinates) hits: a refresh button first, else a direction box.
sRawSelectorHit HitSelector(const std::vector<sRawSelectorRow>& rows, QPoint point);
