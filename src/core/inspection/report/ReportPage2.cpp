// Page 2: the grid of charts by layout, and the trends of the gas velocities and of the
// speeds of sound below it.
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/PdfTrend.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/meter/values/ValueSlots.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"

namespace {

// A frame of 50.2 and 5 of space, the same step as between chart rows; it also leads from the
// first trend to the second.
constexpr double TREND_GAP = 55.2;      // from the last chart row to the first trend's frame
constexpr double TREND_TITLE = 7.1;     // the frame's title above the trend's rectangle
constexpr double TREND_HEIGHT = 50.2;
// The full width between PAGE_LEFT and PAGE_RIGHT, 197 - 13.
constexpr double TREND_WIDE = 184;      // three-path meters
constexpr double TREND_NARROW = 100;

} // namespace

// Places the charts by table: each entry names a column, a row and the member function that draws
// there, so all chart methods must share the one signature. Moving a chart means changing its
// entry only.
void CPdfInspectionReport::DrawChartGrid()
{
    using Chart = void (CPdfInspectionReport::*)(double, double, double, double);
    struct sCell
    {
        int column, row;
        Chart chart;
    };
    static const sCell threePath[] = {{0, 0, &CPdfInspectionReport::DrawPathVelocityChart},
                                      {1, 0, &CPdfInspectionReport::DrawTurbulenceChart},
                                      {2, 0, &CPdfInspectionReport::DrawSosDeviationChart},
                                      {0, 1, &CPdfInspectionReport::DrawProfileChart}};
    // Seven charts reach into the third row, while the three-path table ends in the second;
    // DrawTrends relies on this.
    static const sCell sixPath[] = {{0, 0, &CPdfInspectionReport::DrawAxialVelocityChart},
                                    {1, 0, &CPdfInspectionReport::DrawCrossFlowChart},
                                    {2, 0, &CPdfInspectionReport::DrawPathVelocityChart},
                                    {0, 1, &CPdfInspectionReport::DrawSosDeviationChart},
                                    {1, 1, &CPdfInspectionReport::DrawProfileChart},
                                    {2, 1, &CPdfInspectionReport::DrawSwirlChart},
                                    {0, 2, &CPdfInspectionReport::DrawTurbulenceChart}};
    if (m_threePath) {
        for (const sCell& cell : threePath)
            (this->*cell.chart)(CHART_COLUMNS[cell.column], CHART_ROWS[cell.row], CHART_WIDTH, CHART_HEIGHT);
    } else {
        for (const sCell& cell : sixPath)
            (this->*cell.chart)(CHART_COLUMNS[cell.column], CHART_ROWS[cell.row], CHART_WIDTH, CHART_HEIGHT);
    }
}

// Stacks two framed trends below the grid, each with a leading curve and one curve per path.
void CPdfInspectionReport::DrawTrends()
{
    // The last row the grid uses. With six paths the trends start at 123.4 + 55.2 = 178.6 and at
    // 233.8, and the second ends at 284. A chart added in a lower row would need this changed too.
    const double b = m_threePath ? CHART_ROWS[1] : CHART_ROWS[2];
    const double w = m_threePath ? TREND_WIDE : TREND_NARROW;
    const struct
    {
        unsigned title;
        int firstSlot;
        int pathSlot;
    } trends[2] = {{IDS_REPORT_GAS_VELOCITY, SLOT_VWK, SLOT_VK0}, {IDS_REPORT_SOS, SLOT_CM, SLOT_C0}};
    for (int k = 0; k < 2; ++k) {
        const double top = b + TREND_GAP * (k + 1);
        DrawSectionFrame(PAGE_LEFT, top, PAGE_LEFT + w, top + TREND_HEIGHT, trends[k].title);
        // The curves' rectangle starts below the frame's title, which leaves 43.1 of the height.
        CPdfTrend trend(*m_page, PAGE_LEFT, top + TREND_TITLE, PAGE_LEFT + w, top + TREND_HEIGHT, m_log,
                        LoadLangString(trends[k].title));
        trend.AddCurve(trends[k].firstSlot);
        for (int i = 0; i < PathCount(); ++i)
            trend.AddCurve(trends[k].pathSlot + i);
        // Drawn once all curves have been added.
        trend.Draw();
    }
}
