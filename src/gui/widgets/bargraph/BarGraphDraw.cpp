// Painting of the bar graph; the geometry comes from CBarGraph::Layout.
#include "core/widgets/bargraph/BarGraph.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"

#include <QFontMetrics>
#include <cmath>

namespace {

constexpr int kLabelGap = 8;       // tick labels and unit label stand this far below the axis
constexpr int kUnitIndent = 10;
constexpr int kMajorStroke = 5;
constexpr int kMinorStroke = 3;

} // namespace

void CBarGraph::Draw(CScreenDC& dc)
{
    // Runs on each paint, before anything reads the places it sets; when it fails, not even the
    // background is drawn.
    if (!Layout())
        return;
    if (m_backgroundPng >= 0)
        dc.DrawPng(m_backgroundX, m_backgroundY, m_backgroundPng);
    dc.SelectStyle(m_textStyle);
    DrawTextAt(dc, m_captionX, m_captionY, DT_RIGHT | DT_BOTTOM, m_caption);
    DrawTextAt(dc, m_x1 + kUnitIndent, m_y1 + kLabelGap, DT_LEFT | DT_TOP, m_unitLabel);
    DrawHLinePen(dc, m_x0, m_x1, m_y1, kLineColour, 1, Qt::SolidLine);

    // Tick values can miss the reference value by a rounding error, so a billionth of a step still
    // counts as equal: 5e-10 for a step of 0.5.
    const double tolerance = m_axis.GetStep() * 1e-9;
    int pixel = 0;
    QString label;
    bool first = true;
    for (bool more = m_axis.NextTickInt(true, &pixel, &label); more;
         more = m_axis.NextTickInt(false, &pixel, &label)) {
        // Tested before the edge ticks, so a reference value on the first or last tick gets the
        // line colour, not the grid colour.
        if (std::fabs(m_axis.GetTickValue() - m_referenceValue) <= tolerance) {
            DrawVLinePen(dc, pixel, m_y1, m_y0, kLineColour, 1, Qt::SolidLine);
        } else if (first || m_axis.IsLastTick()) {
            DrawVLinePen(dc, pixel, m_y1, m_y0, kGridColour, 1, Qt::SolidLine);
        } else {
            // Ticks without a label count as minor ones.
            const int stroke = label.isEmpty() ? kMinorStroke : kMajorStroke;
            DrawVLinePen(dc, pixel, m_y1, m_y1 - stroke, kLineColour, 1, Qt::SolidLine);
        }
        if (!label.isEmpty())
            DrawTextAt(dc, pixel, m_y1 + kLabelGap, DT_CENTER | DT_TOP, label);
        first = false;
    }

    // Drawn before the bars, which therefore cover the limit lines. A value that is not finite has
    // no pixel and is skipped. The line ends 8 pixels above the axis, clear of the 5-pixel tick
    // strokes.
    for (const sLimit& limit : m_limits)
        if (std::isfinite(limit.value))
            DrawVLinePen(dc, m_axis.ValueToPixelInt(limit.value), m_y0, m_y1 - kLabelGap, limit.colour, 1,
                         Qt::DotLine);

    const int textHeight = QFontMetrics(dc.Painter().font()).height();
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i) {
        const sBar& bar = m_bars[i];
        dc.FillSolidRect(bar.rect, BarFillColour(i));
        const int top = bar.topY;
        // Centres the text on the bar: top 100, bar height 20 and text height 14 give 100 + 10 - 7
        // = 103.
        const int y = top + bar.height / 2 - textHeight / 2;
        DrawTextAt(dc, m_captionX, y, DT_RIGHT | DT_TOP, bar.label);
        DrawTextAt(dc, m_valueX, y, DT_LEFT | DT_TOP, ValueText(i));
    }
}
