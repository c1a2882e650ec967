#pragma once
// The geometry of a workflow window: the values grid on top, the help pane below it with a
// splitter between them, and the button row at the bottom, all measured once from the
// window's template and kept as the window is resized.
#include <QPoint>
#include <QRect>
#include <QSize>

// The template's places in pixels.
struct sWorkflowTemplate
{
    QSize client;
    QRect grid, browser, button1, button2, back, next, cancel;
};

struct sWorkflowMeasures
{
    int gridLeft = 0;
    int rightMargin = 0;  // client right minus grid right
    int gridTop = 0;
    int splitterGap = 0;  // browser top minus grid bottom
    int bottomMargin = 0; // client bottom minus browser bottom
    int buttonOffset = 0; // button top minus browser bottom
    int button1X = 0;
    int button2X = 0;
    int backFromRight = 0; // client right minus the button's left edge
    int nextFromRight = 0;
    int cancelFromRight = 0;
    int gridHeight = 0;    // the template grid's
    QSize client;
    QSize buttonSize;
};
sWorkflowMeasures MeasureWorkflowTemplate(const sWorkflowTemplate& places);

// Grid heights: a grid, when there is one, is at least this high; its pane and the help
// pane may be dragged down to the minimum; below the grid at least this much stays free.
constexpr int WORKFLOW_MIN_GRID_HEIGHT = 60;
constexpr int WORKFLOW_MIN_PANE_HEIGHT = 40;
constexpr int WORKFLOW_ROOM_BELOW_GRID = 20;
// A client height below the template's grid top, gap and bottom margin plus this is ignored.
constexpr int WORKFLOW_MIN_BROWSER_ROOM = 80;
constexpr int WORKFLOW_SPLITTER_BAND = 10;
constexpr QSize WORKFLOW_MIN_WINDOW(400, 200);

// The client size: the file's, unless absent (-1) or, for the height, too small.
QSize WorkflowClientSize(int width, int height, const sWorkflowMeasures& m);
// Where the grid ends for a screen's grid height in a client of that height.
int WorkflowGridBottom(int screenGridHeight, int clientHeight, const sWorkflowMeasures& m);

struct sWorkflowPlaces
{
    QRect grid, browser;
    QPoint button1, button2, back, next, cancel; // top-left corners
};
sWorkflowPlaces LayoutWorkflow(const sWorkflowMeasures& m, int gridBottom, QSize client);

// The splitter's band across the client.
QRect WorkflowSplitterBand(const sWorkflowMeasures& m, int gridBottom, int clientWidth);
// The grid bottom for a drag to y, or -1 where the drag must not move it.
int DragWorkflowSplitter(const sWorkflowMeasures& m, int y, int screenGridHeight, int minGrid, int minBrowser,
                         int clientHeight);
// After a resize the help pane keeps its minimum height.
int WorkflowGridBottomAfterResize(const sWorkflowMeasures& m, int gridBottom, int minBrowser, int clientHeight);
