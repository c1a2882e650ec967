// Page 2: the bar charts of the plane and path values on the pipe pictures, with their
// limits. Bar colours judge "at least" the limit, unlike the tables of page 1.
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/report/PdfBarGraf.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/ReportJudgement.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/inspection/report/ReportNumbers.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/MeterTextIds.h"

#include <cmath>

namespace {

constexpr double PLANE_THICKNESS = 2.6;
constexpr double PATH_THICKNESS = 2.0;

// The pipe pictures (150 × 150 pixels) and the pixel rectangles that fill the plot.
constexpr int PIPE_PICTURE_SIZE = 150;
struct sPipeArea
{
    int left, top, right, bottom;
};
constexpr sPipeArea SIDE_VIEW_AREA = {24, 8, 154, 138};
constexpr sPipeArea FRONT_VIEW_AREA = {10, 12, 140, 142};

// The top of bar `index` of `count` below the plot's top: three bars 8.4 mm apart; six in
// pairs, 3.7 mm within a pair and 4.95 mm between pairs.
double BarTop(int index, int count)
{
    if (count != 6)
        return 6.4 + 8.4 * index;
    double top = 4.6;
    for (int i = 0; i < index; ++i)
        top += i % 2 == 0 ? 3.7 : 4.95;
    return top;
}

QString BarLabel(int number)
{
    return Sprintf(u"  %d", number);
}

} // namespace

void CPdfInspectionReport::AddPlaneBars(CPdfBarGraf& graph, int firstSlot, double warning, double alarm, bool judged)
{
    for (int k = 0; k < 3; ++k) {
        const double mean = m_log.GetMean(firstSlot + k);
        const COLORREF plane = REPORT_PLANE_COLOURS[static_cast<std::size_t>(k)];
        const COLORREF colour = judged ? StatusColour(JudgeAtLeast(std::fabs(mean), warning, alarm), plane) : plane;
        graph.AddBar(mean, m_log.GetMeanText(firstSlot + k), BarLabel(k + 1), colour, BarTop(k, 3));
    }
}

void CPdfInspectionReport::AddPathBars(CPdfBarGraf& graph, int firstSlot, double warning, double alarm, bool judged)
{
    for (int i = 0; i < PathCount(); ++i) {
        const double mean = m_log.GetMean(firstSlot + i);
        const COLORREF plane = REPORT_PLANE_COLOURS[static_cast<std::size_t>(i / 2)];
        const COLORREF colour = judged ? StatusColour(JudgeAtLeast(std::fabs(mean), warning, alarm), plane) : plane;
        graph.AddBar(mean, m_log.GetMeanText(firstSlot + i), BarLabel(i + 1), colour, BarTop(i, PathCount()));
    }
}

namespace {

// The plot rectangle of a chart cell and a graph on it with its background picture.
struct sBarChart
{
    sBarChart(CPdfPage& page, double x, double y, double w, double h, int mode, double thickness)
        : graph(page, x + PLOT_LEFT, y + PLOT_TOP, x + w - PLOT_RIGHT, y + h - PLOT_BOTTOM, mode, thickness)
    {
    }
    void Picture(int image, const sPipeArea& area)
    {
        graph.DrawImage(image, area.left, area.top, area.right, area.bottom, PIPE_PICTURE_SIZE, PIPE_PICTURE_SIZE);
    }
    // Symmetric limits at ±alarm (red) and ±warning (amber).
    void SymmetricLimits(double warning, double alarm)
    {
        graph.AddLimit(-alarm, REPORT_RED);
        graph.AddLimit(alarm, REPORT_RED);
        graph.AddLimit(-warning, REPORT_AMBER);
        graph.AddLimit(warning, REPORT_AMBER);
    }
    CPdfBarGraf graph;
};

} // namespace

void CPdfInspectionReport::DrawAxialVelocityChart(double x, double y, double w, double h)
{
    DrawSectionFrame(x, y, x + w, y + h, IDS_REPORT_AXIAL_VELOCITY);
    sBarChart chart(*m_page, x, y, w, h, CPdfBarGraf::MODE_FROM_ZERO, PLANE_THICKNESS);
    chart.Picture(m_sideView, SIDE_VIEW_AREA);
    AddPlaneBars(chart.graph, SLOT_VEZ0, 0, 0, false);
    chart.graph.Draw(m_log.GetStoredUnit(SLOT_VEZ0), LoadLangString(IDS_REPORT_PLANE));
}

void CPdfInspectionReport::DrawCrossFlowChart(double x, double y, double w, double h)
{
    DrawSectionFrame(x, y, x + w, y + h, IDS_REPORT_CROSS_FLOW);
    sBarChart chart(*m_page, x, y, w, h, CPdfBarGraf::MODE_SYMMETRIC, PLANE_THICKNESS);
    chart.Picture(m_frontView, FRONT_VIEW_AREA);
    AddPlaneBars(chart.graph, SLOT_VEX0, 0, 0, false);
    chart.graph.Draw(m_log.GetStoredUnit(SLOT_VEX0), LoadLangString(IDS_REPORT_PLANE));
}

void CPdfInspectionReport::DrawSwirlChart(double x, double y, double w, double h)
{
    DrawSectionFrame(x, y, x + w, y + h, IDS_REPORT_SWIRL);
    sBarChart chart(*m_page, x, y, w, h, CPdfBarGraf::MODE_SYMMETRIC, PLANE_THICKNESS);
    chart.Picture(m_frontView, FRONT_VIEW_AREA);
    const double warning = m_settings.warning[LIMIT_SWIRL_MAX], alarm = m_settings.alarm[LIMIT_SWIRL_MAX];
    chart.SymmetricLimits(warning, alarm);
    AddPlaneBars(chart.graph, SLOT_DRALLWINKEL0, warning, alarm, true);
    chart.graph.Draw(m_log.GetStoredUnit(SLOT_DRALLWINKEL0), LoadLangString(IDS_REPORT_PLANE));
}

void CPdfInspectionReport::DrawPathVelocityChart(double x, double y, double w, double h)
{
    DrawSectionFrame(x, y, x + w, y + h, IDS_REPORT_PATH_VELOCITY);
    sBarChart chart(*m_page, x, y, w, h, CPdfBarGraf::MODE_FROM_ZERO, PATH_THICKNESS);
    chart.Picture(m_sideView, SIDE_VIEW_AREA);
    AddPathBars(chart.graph, SLOT_VK0, 0, 0, false);
    chart.graph.Draw(m_log.GetStoredUnit(SLOT_VK0), LoadLangString(IDS_PATH));
}

void CPdfInspectionReport::DrawTurbulenceChart(double x, double y, double w, double h)
{
    DrawSectionFrame(x, y, x + w, y + h, IDS_REPORT_TURBULENCE);
    sBarChart chart(*m_page, x, y, w, h, CPdfBarGraf::MODE_FROM_ZERO, PATH_THICKNESS);
    chart.Picture(m_sideView, SIDE_VIEW_AREA);
    const double warning = m_settings.warning[LIMIT_TURBULENCE_MAX], alarm = m_settings.alarm[LIMIT_TURBULENCE_MAX];
    chart.graph.AddLimit(alarm, REPORT_RED);
    chart.graph.AddLimit(warning, REPORT_AMBER);
    AddPathBars(chart.graph, SLOT_TURBULENZ0, warning, alarm, true);
    chart.graph.Draw(m_log.GetStoredUnit(SLOT_TURBULENZ0), LoadLangString(IDS_PATH));
}

void CPdfInspectionReport::DrawSosDeviationChart(double x, double y, double w, double h)
{
    DrawSectionFrame(x, y, x + w, y + h, IDS_REPORT_SOS_DEVIATION);
    sBarChart chart(*m_page, x, y, w, h, CPdfBarGraf::MODE_SYMMETRIC, PATH_THICKNESS);
    chart.Picture(m_sideView, SIDE_VIEW_AREA);
    const double warning = m_settings.warning[LIMIT_SOS_AVG], alarm = m_settings.alarm[LIMIT_SOS_AVG];
    chart.SymmetricLimits(warning, alarm);
    const double average = m_log.GetMean(SLOT_CM);
    for (int i = 0; i < PathCount(); ++i) {
        const double path = m_log.GetMean(SLOT_C0 + i);
        // A path or an average without samples has no deviation: its bar shows the label only.
        const double d = HasValue(path) && HasValue(average) ? Ratio((path - average) * 100, average) : NO_VALUE;
        const COLORREF plane = REPORT_PLANE_COLOURS[static_cast<std::size_t>(i / 2)];
        chart.graph.AddBar(d, FormatReportNumber(u"%.2f", d), BarLabel(i + 1),
                           StatusColour(JudgeAtLeast(std::fabs(d), warning, alarm), plane), BarTop(i, PathCount()));
    }
    chart.graph.Draw(QStringLiteral("%"), LoadLangString(IDS_PATH));
}
