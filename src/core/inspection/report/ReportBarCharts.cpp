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

// One chart of the means of consecutive slots: per plane or per path, on a pipe picture,
// with the limits of one of the inspection's values (none, an upper limit, or ± the limit).
struct CPdfInspectionReport::sBarChartDef
{
    unsigned title;
    int mode;
    bool sideView; // else the pipe seen end-on
    int firstSlot;
    bool planes; // else one bar per path
    int limit;   // EInspectionLimit, or -1 for none
    bool symmetricLimits;
};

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
    void Limits(double warning, double alarm, bool symmetric)
    {
        if (symmetric)
            graph.AddLimit(-alarm, REPORT_RED);
        graph.AddLimit(alarm, REPORT_RED);
        if (symmetric)
            graph.AddLimit(-warning, REPORT_AMBER);
        graph.AddLimit(warning, REPORT_AMBER);
    }
    CPdfBarGraf graph;
};

} // namespace

void CPdfInspectionReport::DrawBarChart(double x, double y, double w, double h, const sBarChartDef& def)
{
    DrawSectionFrame(x, y, x + w, y + h, def.title);
    sBarChart chart(*m_page, x, y, w, h, def.mode, def.planes ? PLANE_THICKNESS : PATH_THICKNESS);
    chart.Picture(def.sideView ? m_sideView : m_frontView, def.sideView ? SIDE_VIEW_AREA : FRONT_VIEW_AREA);
    const bool judged = def.limit >= 0;
    const double warning = judged ? m_settings.warning[def.limit] : 0;
    const double alarm = judged ? m_settings.alarm[def.limit] : 0;
    if (judged)
        chart.Limits(warning, alarm, def.symmetricLimits);
    const int count = def.planes ? 3 : PathCount();
    for (int k = 0; k < count; ++k) {
        const double mean = m_log.GetMean(def.firstSlot + k);
        const COLORREF own = REPORT_PLANE_COLOURS[static_cast<std::size_t>(def.planes ? k : k / 2)];
        const COLORREF colour = judged ? StatusColour(JudgeAtLeast(std::fabs(mean), warning, alarm), own) : own;
        chart.graph.AddBar(mean, m_log.GetMeanText(def.firstSlot + k), BarLabel(k + 1), colour, BarTop(k, count));
    }
    chart.graph.Draw(m_log.GetStoredUnit(def.firstSlot), LoadLangString(def.planes ? IDS_REPORT_PLANE : IDS_PATH));
}

void CPdfInspectionReport::DrawAxialVelocityChart(double x, double y, double w, double h)
{
    DrawBarChart(x, y, w, h, {IDS_REPORT_AXIAL_VELOCITY, CPdfBarGraf::MODE_FROM_ZERO, true, SLOT_VEZ0, true, -1, false});
}

void CPdfInspectionReport::DrawCrossFlowChart(double x, double y, double w, double h)
{
    DrawBarChart(x, y, w, h, {IDS_REPORT_CROSS_FLOW, CPdfBarGraf::MODE_SYMMETRIC, false, SLOT_VEX0, true, -1, false});
}

void CPdfInspectionReport::DrawSwirlChart(double x, double y, double w, double h)
{
    DrawBarChart(x, y, w, h,
                 {IDS_REPORT_SWIRL, CPdfBarGraf::MODE_SYMMETRIC, false, SLOT_DRALLWINKEL0, true, LIMIT_SWIRL_MAX, true});
}

void CPdfInspectionReport::DrawPathVelocityChart(double x, double y, double w, double h)
{
    DrawBarChart(x, y, w, h, {IDS_REPORT_PATH_VELOCITY, CPdfBarGraf::MODE_FROM_ZERO, true, SLOT_VK0, false, -1, false});
}

void CPdfInspectionReport::DrawTurbulenceChart(double x, double y, double w, double h)
{
    DrawBarChart(x, y, w, h, {IDS_REPORT_TURBULENCE, CPdfBarGraf::MODE_FROM_ZERO, true, SLOT_TURBULENZ0, false,
                              LIMIT_TURBULENCE_MAX, false});
}

void CPdfInspectionReport::DrawSosDeviationChart(double x, double y, double w, double h)
{
    DrawSectionFrame(x, y, x + w, y + h, IDS_REPORT_SOS_DEVIATION);
    sBarChart chart(*m_page, x, y, w, h, CPdfBarGraf::MODE_SYMMETRIC, PATH_THICKNESS);
    chart.Picture(m_sideView, SIDE_VIEW_AREA);
    const double warning = m_settings.warning[LIMIT_SOS_AVG], alarm = m_settings.alarm[LIMIT_SOS_AVG];
    chart.Limits(warning, alarm, true);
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
