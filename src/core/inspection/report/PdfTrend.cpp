#include "core/inspection/report/PdfTrend.h"

#include "core/inspection/report/ReportColours.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/widgets/axis/ChartAxis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int AXIS_TICKS = 10;
constexpr int POINTS_PER_CURVE = 1000;
constexpr double LEGEND_PITCH = 20;  // mm per entry at least
constexpr double LEGEND_LABEL_X = 3; // the label right of the entry's line
constexpr double LEGEND_GAP = 2;     // between a label and the next entry
constexpr double ROW = 3.1;         // mm per legend line
constexpr double SAME_X = 1e-6;     // mm

bool Usable(double v)
{
    return HasValue(v) && std::isfinite(v);
}

} // namespace

CPdfTrend::CPdfTrend(CPdfPage& page, double x1, double y1, double x2, double y2, const CLogData& log,
                     const QString& title)
    : m_page(page), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_log(log), m_title(title)
{
}

std::int64_t CPdfTrend::Oldest() const
{
    return m_log.GetSampleCount() > 0 ? m_log.GetOldestTime() : m_log.GetNewestTime();
}

std::int64_t CPdfTrend::Newest() const
{
    return m_log.GetNewestTime();
}

int CPdfTrend::GetStep() const
{
    return std::max(1, m_log.GetSampleCount() / POINTS_PER_CURVE);
}

void CPdfTrend::AddCurve(int slot)
{
    const std::size_t index = m_curves.size() % TREND_CURVE_COLOURS.size();
    m_curves.push_back({slot, TREND_CURVE_COLOURS[index]});
    if (m_log.GetSampleCount() <= 0)
        return;
    for (std::int64_t t = Oldest(); t <= Newest(); ++t) {
        const double v = m_log.GetValueAtTime(slot, t);
        // A missing sample would stretch the axis over 1e22 and flatten every real curve.
        if (!Usable(v))
            continue;
        if (m_min > m_max) {
            m_min = m_max = v;
        } else {
            m_min = std::min(m_min, v);
            m_max = std::max(m_max, v);
        }
    }
}

void CPdfTrend::Draw()
{
    if (m_curves.empty())
        return;
    m_page.SetStyle(FONT_REGULAR, 1.7, 1.0, 0.7);
    m_page.colour = REPORT_BLACK;
    const double x1 = m_x1 + 12, y1 = m_y1, x2 = m_x2 - 6.5;

    // The legend: an entry every 20 mm, or as wide as its label needs, so labels never run
    // into each other; the plot gives up a row for every line beyond the two it leaves free.
    struct sPlace
    {
        double x;
        int line;
    };
    std::vector<sPlace> legend;
    double lx = x1;
    int line = 0;
    for (const sCurve& curve : m_curves) {
        const double label = m_page.TextWidth(m_log.GetSlotLabel(curve.slot));
        const double width = std::max(LEGEND_PITCH, LEGEND_LABEL_X + label + LEGEND_GAP);
        if (lx > x1 && lx + width > x2) {
            lx = x1;
            ++line;
        }
        legend.push_back({lx, line});
        lx += width;
    }
    const double y2 = m_y2 - 9.3 - ROW * std::max(0, line - 1);

    CChartAxis valueAxis(true, AXIS_TICKS);
    valueAxis.SetRange(m_min, m_max);
    valueAxis.SetPixelRange(y2, y1);

    double widest = 0;
    double pos = 0;
    QString label;
    bool first = true;
    for (; valueAxis.NextTick(first, &pos, &label); first = false) {
        if (label.isEmpty()) {
            m_page.DrawHLine(x1, x1 + 1, pos, REPORT_GREY);
            continue;
        }
        m_page.flags = TEXT_RIGHT | (first ? TEXT_BOTTOM : valueAxis.IsLastTick() ? TEXT_TOP : TEXT_MIDDLE);
        m_page.TextAt(label, x1 - 1, pos);
        m_page.DrawHLine(x1, x2, pos, REPORT_GREY);
        widest = std::max(widest, m_page.TextWidth(label));
    }

    const QString caption = Sprintf(u"%s (%s)", m_title, m_log.GetStoredUnit(m_curves.front().slot));
    m_page.flags = LINES_END_AT_Y;
    m_page.MultiLineText(caption, x1 - 1 - widest - 0.7, (y1 + y2) / 2 - m_page.TextWidth(caption) / 2, 0);

    CChartAxis timeAxis(false, AXIS_TICKS);
    timeAxis.SetTimeRange(Oldest(), Newest());
    timeAxis.SetLabelFormat(QStringLiteral("%X"));
    timeAxis.SetPixelRange(x1, x2);
    first = true;
    for (; timeAxis.NextTick(first, &pos, &label); first = false) {
        if (label.isEmpty()) {
            m_page.DrawVLine(pos, y2 - 1, y2, REPORT_GREY);
            continue;
        }
        m_page.flags = TEXT_TOP | (std::fabs(pos - x1) < SAME_X   ? TEXT_LEFT
                                   : std::fabs(pos - x2) < SAME_X ? TEXT_RIGHT
                                                                  : TEXT_CENTRE);
        m_page.TextAt(label, pos, y2 + 0.5);
        m_page.DrawVLine(pos, y2, y1, REPORT_GREY);
    }

    for (std::size_t k = 0; k < m_curves.size(); ++k) {
        const sCurve& curve = m_curves[k];
        DrawCurve(curve, timeAxis, valueAxis);
        const double ex = legend[k].x, ey = y2 + ROW * (1 + legend[k].line);
        m_page.DrawLine(ex, ey + 1.55, ex + 2, ey + 1.55, curve.colour, TREND_LINE_WIDTH);
        m_page.colour = REPORT_BLACK;
        m_page.flags = TEXT_TOP | TEXT_LEFT;
        m_page.TextAt(m_log.GetSlotLabel(curve.slot), ex + LEGEND_LABEL_X, ey + 0.7);
    }

    m_page.DrawHLine(x1, x2, y2, REPORT_BLACK);
    m_page.DrawVLine(x1, y2, y1, REPORT_BLACK);
    m_page.DrawVLine(x2, y2, y1, REPORT_BLACK);
}

void CPdfTrend::DrawCurve(const sCurve& curve, const CChartAxis& timeAxis, const CChartAxis& valueAxis)
{
    if (m_log.GetSampleCount() <= 0)
        return;
    const int step = GetStep();
    bool previous = false;
    double px = 0, py = 0;
    for (std::int64_t t = Oldest(); t <= Newest(); t += step) {
        const double v = m_log.GetValueAtTime(curve.slot, t);
        if (!Usable(v)) {
            previous = false; // a gap
            continue;
        }
        const double x = timeAxis.ValueToPixel(static_cast<double>(t));
        const double y = valueAxis.ValueToPixel(v);
        if (previous)
            m_page.DrawLine(px, py, x, y, curve.colour, TREND_LINE_WIDTH);
        px = x;
        py = y;
        previous = true;
    }
}
