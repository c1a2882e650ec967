/*
 * Does for a screen not yet built the loading or lookup that building it would do, and releases a
 * loaded store when destroyed.
 */
#include "gui/mainwindow/screens/ScreenStandIn.h"

#include "core/tables/lists/ValueListStore.h"
#include "core/tables/plots/PlotListStore.h"
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/tables/plots/ListPlots.h"

CScreenStandIn::CScreenStandIn(int screen, CUSM* meter, QWidget* form) : m_screen(screen)
{
    switch (screen) {
    case SCREEN_LISTS:
        AcquireValueLists();
        break;
    case SCREEN_PLOTS:
        CListPlots::ReportLoadProblems(form, AcquirePlotLists());
        break;
    case SCREEN_RAWDATA:
        CScreenRawData::LookUpDefinitions(meter);
        break;
    default:
        break;
    }
}

// Must mirror the constructor: a screen that acquires a store there releases it here, once. The
// raw-data lookup leaves nothing to release.
CScreenStandIn::~CScreenStandIn()
{
    if (m_screen == SCREEN_LISTS)
        ReleaseValueLists();
    else if (m_screen == SCREEN_PLOTS)
        ReleasePlotLists();
}
