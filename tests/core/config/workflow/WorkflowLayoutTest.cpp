// The workflow window's geometry and navigation without a window: measures from the
// template, client sizes, grid heights, the splitter, resizing, Next and Back.
#include "core/config/workflow/WorkflowFile.h"
#include "core/config/workflow/WorkflowHistory.h"
#include "core/config/workflow/WorkflowLayout.h"

#include <gtest/gtest.h>

namespace {

// The template at 2 pixels per dialog unit both ways.
sWorkflowMeasures Measures()
{
    sWorkflowTemplate t;
    t.client = QSize(646, 658);
    t.grid = QRect(8, 4, 628, 336);
    t.browser = QRect(12, 360, 624, 252);
    t.button1 = QRect(12, 624, 100, 28);
    t.button2 = QRect(132, 624, 100, 28);
    t.back = QRect(288, 624, 100, 28);
    t.next = QRect(408, 624, 100, 28);
    t.cancel = QRect(528, 624, 100, 28);
    return MeasureWorkflowTemplate(t);
}

TEST(WorkflowLayout, MeasuresFromTheTemplate)
{
    const sWorkflowMeasures m = Measures();
    EXPECT_EQ(m.gridLeft, 8);
    EXPECT_EQ(m.rightMargin, 10);
    EXPECT_EQ(m.gridTop, 4);
    EXPECT_EQ(m.splitterGap, 20);
    EXPECT_EQ(m.bottomMargin, 46);
    EXPECT_EQ(m.buttonOffset, 12);
    EXPECT_EQ(m.backFromRight, 358);
    EXPECT_EQ(m.cancelFromRight, 118);
    EXPECT_EQ(m.gridHeight, 336);
}

TEST(WorkflowLayout, ClientSizeFromTheFile)
{
    const sWorkflowMeasures m = Measures();
    // The least height the file may ask for: grid top + gap + bottom margin + 80 = 150.
    EXPECT_EQ(WorkflowClientSize(-1, -1, m), QSize(646, 658));
    EXPECT_EQ(WorkflowClientSize(700, 600, m), QSize(700, 600));
    EXPECT_EQ(WorkflowClientSize(700, 150, m), QSize(700, 150));
    EXPECT_EQ(WorkflowClientSize(700, 149, m), QSize(700, 658));
}

TEST(WorkflowLayout, GridHeightOfAScreen)
{
    const sWorkflowMeasures m = Measures();
    const struct
    {
        int screenGrid, clientHeight, bottom;
    } cases[] = {
        {0, 600, 4},     // no grid
        {1, 600, 64},    // at least 60
        {60, 600, 64},
        {-5, 600, 64},   // negative counts as a grid of 60
        {61, 600, 65},
        {200, 600, 204},
        {5000, 600, 514}, // cut: 20 pixels, the gap and the bottom margin stay below
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkflowGridBottom(c.screenGrid, c.clientHeight, m), c.bottom) << c.screenGrid;
}

TEST(WorkflowLayout, ControlsFollowTheClientSize)
{
    const sWorkflowMeasures m = Measures();
    const sWorkflowPlaces p = LayoutWorkflow(m, 204, QSize(800, 700));
    EXPECT_EQ(p.grid, QRect(8, 4, 782, 200));
    EXPECT_EQ(p.browser, QRect(8, 224, 782, 430));
    EXPECT_EQ(p.button1, QPoint(12, 666));
    EXPECT_EQ(p.button2, QPoint(132, 666));
    EXPECT_EQ(p.back, QPoint(442, 666));
    EXPECT_EQ(p.next, QPoint(562, 666));
    EXPECT_EQ(p.cancel, QPoint(682, 666));
    // Without a grid the help pane starts below the gap.
    EXPECT_EQ(LayoutWorkflow(m, 4, QSize(800, 700)).grid.height(), 0);
}

TEST(WorkflowLayout, SplitterDragAndResize)
{
    const sWorkflowMeasures m = Measures();
    EXPECT_EQ(WorkflowSplitterBand(m, 204, 800), QRect(0, 209, 800, 10));
    // Dragging keeps 40 pixels of grid and of help pane; without a grid nothing moves.
    const struct
    {
        int y, screenGrid, minGrid, minBrowser, bottom;
    } drags[] = {
        {300, 100, 40, 40, 290},
        {54, 100, 40, 40, 44},
        {53, 100, 40, 40, -1},
        {604, 100, 40, 40, 594},
        {605, 100, 40, 40, -1},
        {644, 100, 40, 0, 634}, // a screen without help keeps no help pane
        {645, 100, 40, 0, -1},
        {300, 0, 0, 40, -1},
    };
    for (const auto& d : drags)
        EXPECT_EQ(DragWorkflowSplitter(m, d.y, d.screenGrid, d.minGrid, d.minBrowser, 700), d.bottom) << d.y;
    // A smaller window keeps the help pane's minimum below the grid.
    EXPECT_EQ(WorkflowGridBottomAfterResize(m, 500, 40, 400), 294);
    EXPECT_EQ(WorkflowGridBottomAfterResize(m, 200, 40, 400), 200);
}

sWorkflow Screens(std::initializer_list<const char*> ids)
{
    sWorkflow workflow;
    for (const char* id : ids) {
        sScreen screen;
        screen.id = QString::fromLatin1(id);
        workflow.screens.push_back(screen);
    }
    workflow.screens.back().final = true;
    return workflow;
}

TEST(WorkflowLayout, NextFollowsNextscreenOrTheFollowingScreen)
{
    sWorkflow workflow = Screens({"a", "b", "c"});
    EXPECT_EQ(WorkflowNextScreen(workflow, 0), 1);
    workflow.screens[0].nextScreen = "c";
    EXPECT_EQ(WorkflowNextScreen(workflow, 0), 2);
    workflow.screens[0].nextScreen = "nirgends";
    EXPECT_EQ(WorkflowNextScreen(workflow, 0), 1);
    EXPECT_EQ(WorkflowNextScreen(workflow, 2), -1);
    workflow.screens[1].final = true;
    EXPECT_EQ(WorkflowNextScreen(workflow, 1), -1);
    // One screen: it is final.
    EXPECT_EQ(WorkflowNextScreen(Screens({"only"}), 0), -1);
}

TEST(WorkflowLayout, BackReturnsWhereTheUserCameFrom)
{
    CWorkflowHistory history;
    history.Push(0);
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(history.Back(), -1);
    EXPECT_EQ(history.Screens(), std::vector<int>({0}));
    history.Push(1);
    history.Push(3); // a jump by a free button
    EXPECT_TRUE(history.CanGoBack());
    const int back = history.Back();
    EXPECT_EQ(back, 1);
    history.Push(back); // showing it appends it again
    EXPECT_EQ(history.Screens(), std::vector<int>({0, 1}));
}

} // namespace
