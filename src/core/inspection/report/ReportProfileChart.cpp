// Page 2: the profile diagram, profile factor against symmetry, with the target, the alarm
// and warning bands as dashed lines and the measured point.
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/ReportColours.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/inspection/report/ReportNumbers.h"
#include "core/meter/values/ValueSlots.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/widgets/axis/ChartAxis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double AXIS_MARGIN = 0.1;
constexpr int AXIS_TICKS = 5;
constexpr double POINT_RADIUS = 0.8;    // mm
constexpr double POINTER_WIDTH = 1.70079; // points: 0.6 mm
constexpr double TEXT_GAP = 1;            // mm between a text and the plot or the frame
constexpr double PLOT_SIDE_ROOM = 14;     // mm right of the plot, for the values beside it
constexpr double SIDE_TEXT_INSET = 3;     // mm from the frame to the values' right edge

// A target with its alarm and warning bands; a warning limit of 0 makes its band [0, 0].
struct sBands
{
    sBands(double targetValue, double warning, double alarm)
        : target(targetValue), alarmLow(targetValue - alarm), alarmHigh(targetValue + alarm),
          warningLow(warning == 0 ? 0 : targetValue - warning), warningHigh(warning == 0 ? 0 : targetValue + warning)
    {
    }
    // The axis range: the band and the value (left out when 0), with a margin.
    void Range(double value, double& low, double& high) const
    {
        low = (value != 0 ? std::min(value, alarmLow) : alarmLow) - AXIS_MARGIN;
        high = std::max(value, alarmHigh) + AXIS_MARGIN;
    }
    COLORREF Colour(double value) const
    {
        if (value == 0)
            return REPORT_BLACK;
        if (value < alarmLow || value > alarmHigh)
            return REPORT_RED;
        return value < warningLow || value > warningHigh ? REPORT_AMBER : REPORT_BLACK;
    }
    double target, alarmLow, alarmHigh, warningLow, warningHigh;
};

// A mean that has no samples counts as 0: the diagram leaves it out.
double Present(double mean)
{
    return HasValue(mean) && std::isfinite(mean) ? mean : 0;
}

} // namespace

void CPdfInspectionReport::DrawProfileChart(double x, double y, double w, double h)
{
    CPdfPage& page = *m_page;
    DrawSectionFrame(x, y, x + w, y + h, IDS_REPORT_PROFILE_CHART);
    page.SetStyle(FONT_REGULAR, 1.7, 1.0, 0.7);
    // The plot leaves room at its right for the axis names beside it, at four fifths of their
    // size at least, in every language.
    double sideRoom = PLOT_SIDE_ROOM;
    for (unsigned name : {IDS_REPORT_SYMMETRY, IDS_REPORT_PROFILE_FACTOR})
        sideRoom = std::max(sideRoom, page.TextWidth(LoadLangString(name)) * MIN_FIT_SCALE + SIDE_TEXT_INSET + TEXT_GAP);
    const double x1 = x + PLOT_LEFT, y1 = y + PLOT_TOP, x2 = x + w - sideRoom, y2 = y + h - PLOT_BOTTOM;

    double pf = 0, s = 0;
    if (m_threePath) {
        const double vk0 = Present(m_log.GetMean(SLOT_VK0)), vk1 = Present(m_log.GetMean(SLOT_VK0 + 1)),
                     vk2 = Present(m_log.GetMean(SLOT_VK0 + 2));
        pf = Ratio(vk1, (vk0 + vk2) / 2);
        s = Ratio(vk2, vk0);
    } else {
        pf = Present(m_log.GetMean(SLOT_PROFILFAKTOR));
        s = Present(m_log.GetMean(SLOT_SYMMETRIE));
    }
    const sBands profileBands(m_settings.profile_factor_target, m_settings.warning[LIMIT_PROFILE_FACTOR],
                         m_settings.alarm[LIMIT_PROFILE_FACTOR]);
    const sBands symmetryBands(m_settings.symmetry_target, m_settings.warning[LIMIT_SYMMETRY], m_settings.alarm[LIMIT_SYMMETRY]);

    double low = 0, high = 0;
    CChartAxis xAxis(true, AXIS_TICKS), yAxis(true, AXIS_TICKS);
    profileBands.Range(pf, low, high);
    xAxis.SetRange(low, high);
    xAxis.SetPixelRange(x1, x2);
    symmetryBands.Range(s, low, high);
    yAxis.SetRange(low, high);
    yAxis.SetPixelRange(y2, y1);

    page.DrawHLine(x1, x2, y2, REPORT_BLACK);
    page.DrawVLine(x1, y1, y2, REPORT_BLACK);
    page.colour = REPORT_BLACK;

    double pos = 0;
    QString label;
    bool first = true;
    for (; xAxis.NextTick(first, &pos, &label); first = false) {
        page.flags = TEXT_TOP | (first ? TEXT_LEFT : xAxis.IsLastTick() ? TEXT_RIGHT : TEXT_CENTRE);
        page.TextAt(label, pos, y2 + 1);
        if (!first)
            page.DrawVLine(pos, y2, y1, REPORT_GREY);
    }
    // The axis names keep to the room beside the plot, within the frame, in every language.
    page.flags = TEXT_TOP | TEXT_LEFT;
    page.TextAt(LoadLangString(IDS_REPORT_PROFILE_FACTOR), x2 + 1, y2 + 1, x + w - x2 - 2 * TEXT_GAP);
    for (double end : {profileBands.alarmLow, profileBands.alarmHigh})
        page.DrawVLine(xAxis.ValueToPixel(end), y2, y1, REPORT_RED, true);
    if (profileBands.warningLow != 0) {
        for (double end : {profileBands.warningLow, profileBands.warningHigh})
            page.DrawVLine(xAxis.ValueToPixel(end), y2, y1, REPORT_AMBER, true);
    }

    first = true;
    for (; yAxis.NextTick(first, &pos, &label); first = false) {
        page.flags = TEXT_RIGHT | (first ? TEXT_BOTTOM : yAxis.IsLastTick() ? TEXT_TOP : TEXT_MIDDLE);
        page.TextAt(label, x1 - 1, pos);
        if (!first)
            page.DrawHLine(x1, x2, pos, REPORT_GREY);
    }
    page.flags = TEXT_BOTTOM | TEXT_RIGHT;
    page.TextAt(LoadLangString(IDS_REPORT_SYMMETRY), x1 - 1, y1 - 1, x1 - x - 2 * TEXT_GAP);
    for (double end : {symmetryBands.alarmLow, symmetryBands.alarmHigh})
        page.DrawHLine(x1, x2, yAxis.ValueToPixel(end), REPORT_RED, true);
    if (symmetryBands.warningLow != 0) {
        for (double end : {symmetryBands.warningLow, symmetryBands.warningHigh})
            page.DrawHLine(x1, x2, yAxis.ValueToPixel(end), REPORT_AMBER, true);
    }

    const double tx = xAxis.ValueToPixel(profileBands.target), ty = yAxis.ValueToPixel(symmetryBands.target);
    if (pf != 0 || s != 0) {
        const double mx = xAxis.ValueToPixel(pf), my = yAxis.ValueToPixel(s);
        page.DrawLine(tx, ty, mx, my, REPORT_BLACK, POINTER_WIDTH);
        page.FillCircle(mx, my, POINT_RADIUS, REPORT_BLACK);
    }
    page.FillCircle(tx, ty, POINT_RADIUS, REPORT_GREEN);

    // The values beside the diagram.
    const auto valueText = [&](double value, const sBands& bands, int slot) {
        if (m_threePath)
            return FormatReportNumber(u"%.3f", value);
        return value == 0 ? FormatReportNumber(u"%.3f", bands.target) : m_log.GetMeanText(slot);
    };
    const QString texts[4] = {LoadLangString(IDS_REPORT_SYMMETRY), valueText(s, symmetryBands, SLOT_SYMMETRIE),
                              LoadLangString(IDS_REPORT_PROFILE_FACTOR), valueText(pf, profileBands, SLOT_PROFILFAKTOR)};
    const COLORREF colours[4] = {REPORT_BLACK, symmetryBands.Colour(s), REPORT_BLACK, profileBands.Colour(pf)};
    const double textX = x + w - SIDE_TEXT_INSET;
    double textY = (y2 - y1) / 2 + y1 - 6.2;
    page.flags = TEXT_RIGHT;
    for (int k = 0; k < 4; ++k, textY += 3.1) {
        page.colour = colours[k];
        page.TextAt(texts[k], textX, textY, textX - x2 - TEXT_GAP);
    }
    page.colour = REPORT_BLACK;
}
