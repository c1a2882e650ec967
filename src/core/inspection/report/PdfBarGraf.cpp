#include "core/inspection/report/PdfBarGraf.h"

#include "core/inspection/report/ReportColours.h"
#include "core/meter/values/ValueSlots.h"
#include "core/widgets/axis/ChartAxis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MARGIN = 1.1; // the axis reaches 10 % beyond the values
constexpr int AXIS_TICKS = 5;
constexpr int MAX_TICKS = 1001;
constexpr double LABELLED_TICK = 1.0; // mm
constexpr double MINOR_TICK = 0.7;

} // namespace

CPdfBarGraf::CPdfBarGraf(CPdfPage& page, double x1, double y1, double x2, double y2, int mode, double thickness)
    : m_page(page), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_thickness(thickness), m_mode(mode)
{
}

void CPdfBarGraf::Widen(double v)
{
    if (!HasValue(v) || !std::isfinite(v))
        return;
    if (!m_rangeSet) {
        m_rangeSet = true;
        m_min = m_mode == MODE_SYMMETRIC ? -std::fabs(v) : v;
        m_max = m_mode == MODE_SYMMETRIC ? std::fabs(v) : v;
    } else if (m_mode == MODE_SYMMETRIC) {
        if (std::fabs(v) > m_max) {
            m_min = -std::fabs(v);
            m_max = std::fabs(v);
        }
    } else {
        m_min = std::min(m_min, v);
        m_max = std::max(m_max, v);
    }
}

void CPdfBarGraf::AddBar(double value, const QString& valueText, const QString& label, COLORREF colour, double position)
{
    m_bars.push_back({value, label, colour, position, valueText});
    Widen(value);
}

void CPdfBarGraf::AddLimit(double value, COLORREF colour)
{
    m_limits.push_back({value, colour});
    Widen(value);
}

void CPdfBarGraf::DrawImage(int image, int left, int top, int right, int bottom, int width, int height)
{
    if (right - left <= 0 || bottom - top <= 0 || image == PDF_NO_IMAGE)
        return;
    const double sx = (m_x2 - m_x1) / (right - left);
    const double sy = (m_y2 - m_y1) / (bottom - top);
    m_page.PlaceImage(image, m_x1 - left * sx, m_y1 - top * sy, width * sx, height * sy);
}

void CPdfBarGraf::Draw(const QString& unit, const QString& axisTitle)
{
    // 1. The axis range.
    double low = 0, high = 0;
    const bool symmetric = m_mode == MODE_SYMMETRIC;
    if (symmetric) {
        double m = std::max(std::fabs(m_min), std::fabs(m_max));
        if (m == 0)
            m = 1;
        low = -MARGIN * m;
        high = MARGIN * m;
    } else if (m_mode == MODE_FROM_ZERO && !(m_min == 0 && m_max == 0) && m_min >= 0) {
        low = m_min = 0;
        high = m_max = MARGIN * m_max;
    } else if (m_mode == MODE_FROM_ZERO && !(m_min == 0 && m_max == 0) && m_max <= 0) {
        low = m_min = MARGIN * m_min;
        high = m_max = 0;
        m_negative = true;
    } else {
        const double p = (m_max - m_min) * (MARGIN - 1);
        low = m_min - p;
        high = m_max + p;
    }
    CChartAxis axis(true, AXIS_TICKS);
    axis.SetRange(low, high);
    axis.SetPixelRange(m_x1, m_x2);

    m_page.SetStyle(FONT_REGULAR, 1.7, 1.0, 0.7);
    m_page.colour = REPORT_BLACK;
    m_page.DrawHLine(m_x1, m_x2, m_y2, REPORT_BLACK);

    // 5. The ticks.
    double x = 0;
    QString label;
    bool first = true;
    for (int n = 0; n < MAX_TICKS && axis.NextTick(first, &x, &label); ++n, first = false) {
        const bool last = axis.IsLastTick();
        if (first || last)
            m_page.DrawVLine(x, m_y2, m_y1, symmetric ? REPORT_GREY : REPORT_BLACK);
        else if (symmetric && axis.GetTickValue() == 0)
            m_page.DrawVLine(x, m_y2, m_y1, REPORT_BLACK);
        else
            m_page.DrawVLine(x, m_y2 - (label.isEmpty() ? MINOR_TICK : LABELLED_TICK), m_y2, REPORT_BLACK);
        m_page.flags = TEXT_TOP | (first ? TEXT_LEFT : last ? TEXT_RIGHT : TEXT_CENTRE);
        m_page.TextAt(label, x, m_y2 + 0.5);
    }

    // 6. Unit and axis title.
    m_page.flags = TEXT_TOP | TEXT_LEFT;
    m_page.TextAt(unit, m_x2 + 1, m_y2 + 0.5);
    m_page.flags = TEXT_BOTTOM | TEXT_RIGHT;
    m_page.TextAt(axisTitle, m_x1 - 1, m_y1);

    // 7. Limits.
    for (const sLimit& limit : m_limits) {
        const double lx = axis.ValueToPixel(limit.value);
        m_page.DrawVLine(lx, m_y1, m_y2, limit.colour, true);
    }

    // 8. The base the bars grow from.
    double base = axis.GetMin();
    if (symmetric)
        base = 0;
    else if (m_mode == MODE_FROM_ZERO)
        base = axis.GetMin() < 0 && axis.GetMax() > 0 ? 0 : m_negative ? axis.GetMax() : axis.GetMin();
    const double baseX = axis.ValueToPixel(base);

    // 9. Bars, labels and value texts.
    for (const sBar& bar : m_bars) {
        const double top = m_y1 + bar.position;
        const double middle = top + m_thickness / 2;
        const bool present = HasValue(bar.value) && std::isfinite(bar.value);
        if (present && bar.colour != REPORT_WHITE)
            m_page.FillRect(baseX, top, axis.ValueToPixel(bar.value), top + m_thickness, bar.colour);
        m_page.colour = REPORT_BLACK;
        m_page.flags = TEXT_MIDDLE | TEXT_RIGHT;
        m_page.TextAt(bar.label, m_x1 - 1, middle);
        if (!present)
            continue;
        m_page.colour = bar.colour == REPORT_RED || bar.colour == REPORT_AMBER ? bar.colour : REPORT_BLACK;
        m_page.flags = TEXT_MIDDLE | TEXT_LEFT;
        m_page.TextAt(bar.valueText, m_x2 + 1, middle);
    }
    m_page.colour = REPORT_BLACK;
}
