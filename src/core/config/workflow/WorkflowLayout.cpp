/*
 * Computes the places in a workflow window from plain numbers. MeasureWorkflowTemplate turns the
 * template's rectangles into gaps and distances from the edges, which the other functions apply to
 * the current client size. WorkflowGridBottom gives the grid's end for a screen, a drag or resize
 * may move it, and LayoutWorkflow derives the panes from it.
 */
#include "core/config/workflow/WorkflowLayout.h"

#include <algorithm>

sWorkflowMeasures MeasureWorkflowTemplate(const sWorkflowTemplate& t)
{
    sWorkflowMeasures m;
    const int right = t.client.width();
    m.gridLeft = t.grid.left();
    // Adds x and width because QRect::right() is one less than the true edge: x 10 and width 100
    // give 109, not 110.
    m.rightMargin = right - (t.grid.x() + t.grid.width());
    m.gridTop = t.grid.top();
    m.splitterGap = t.browser.top() - (t.grid.y() + t.grid.height());
    m.bottomMargin = t.client.height() - (t.browser.y() + t.browser.height());
    m.buttonOffset = t.back.top() - (t.browser.y() + t.browser.height());
    m.button1X = t.button1.x();
    m.button2X = t.button2.x();
    m.backFromRight = right - t.back.x();
    m.nextFromRight = right - t.next.x();
    m.cancelFromRight = right - t.cancel.x();
    m.gridHeight = t.grid.height();
    m.client = t.client;
    m.buttonSize = t.back.size();
    return m;
}

QSize WorkflowClientSize(int width, int height, const sWorkflowMeasures& m)
{
    // With grid top 40, gap 10 and bottom margin 50 the least height is 180: 179 falls back to the
    // template's, 180 is taken.
    const int least = m.gridTop + m.splitterGap + m.bottomMargin + WORKFLOW_MIN_BROWSER_ROOM;
    return QSize(width < 0 ? m.client.width() : width, height < 0 || height < least ? m.client.height() : height);
}

int WorkflowGridBottom(int screenGridHeight, int clientHeight, const sWorkflowMeasures& m)
{
    // Only 0 means no grid; a height of 30 is raised to 60.
    const int h = screenGridHeight == 0 ? 0 : std::max(screenGridHeight, WORKFLOW_MIN_GRID_HEIGHT);
    // The room below the grid outranks the minimum height, so in a low client the grid may end
    // higher, even above its top; LayoutWorkflow then gives it height 0.
    return std::min(m.gridTop + h, clientHeight - m.splitterGap - m.bottomMargin - WORKFLOW_ROOM_BELOW_GRID);
}

sWorkflowPlaces LayoutWorkflow(const sWorkflowMeasures& m, int gridBottom, QSize client)
{
    const int w = client.width();
    const int h = client.height();
    sWorkflowPlaces p;
    const int width = std::max(0, w - m.rightMargin - m.gridLeft);
    const int browserTop = gridBottom + m.splitterGap;
    p.grid = QRect(m.gridLeft, m.gridTop, width, std::max(0, gridBottom - m.gridTop));
    p.browser = QRect(m.gridLeft, browserTop, width, std::max(0, h - m.bottomMargin - browserTop));
    // The first two terms give the browser's bottom edge, so the buttons keep their distance from
    // the lower client edge.
    const int top = h - m.bottomMargin + m.buttonOffset;
    p.button1 = QPoint(m.button1X, top);
    p.button2 = QPoint(m.button2X, top);
    p.back = QPoint(w - m.backFromRight, top);
    p.next = QPoint(w - m.nextFromRight, top);
    p.cancel = QPoint(w - m.cancelFromRight, top);
    return p;
}

QRect WorkflowSplitterBand(const sWorkflowMeasures& m, int gridBottom, int clientWidth)
{
    // Centred on the gap: grid bottom 200 and gap 6 give a band from 198 to 208, which reaches 2
    // pixels into each pane.
    return QRect(0, gridBottom + m.splitterGap / 2 - WORKFLOW_SPLITTER_BAND / 2, clientWidth, WORKFLOW_SPLITTER_BAND);
}

int DragWorkflowSplitter(const sWorkflowMeasures& m, int y, int screenGridHeight, int minGrid, int minBrowser,
                         int clientHeight)
{
    const int half = m.splitterGap / 2;
    // y is the middle of the gap, so with gap 6 a drag to 203 puts the grid bottom at 200. A drag
    // past a limit is refused, not clamped to it.
    if (screenGridHeight <= 0 || y - half < m.gridTop + minGrid || clientHeight - m.bottomMargin - minBrowser < y + half)
        return -1;
    return y - half;
}

int WorkflowGridBottomAfterResize(const sWorkflowMeasures& m, int gridBottom, int minBrowser, int clientHeight)
{
    // Only ever moves the grid bottom up; a client that grows again does not bring it back down.
    return std::min(gridBottom, clientHeight - m.splitterGap - m.bottomMargin - minBrowser);
}
