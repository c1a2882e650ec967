/*
 * Draws a meter's measured profile factor and symmetry as a dot in a small graph, joined by a line
 * to the dot of their target values, with limit lines around them and both numbers beside it.
 * BuildView collects limits, measured point, texts and colours once per paint, and paintEvent
 * turns them into pixels through two axis objects. The axis ranges live in m_ranges from one paint
 * to the next, so BuildView changes state and is more than a getter. Drawing runs from back to
 * front: axes and grid, limit lines, dots, then texts.
 */
#include "gui/widgets/profile/WidgetProfileIndication.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/axis/ChartAxis.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int AXIS_TICKS = 3;
constexpr int TEXT_STYLE = 9;
constexpr int X_LEFT = 63, X_RIGHT = 187;   // pixels of the profile-factor axis
// Pixel rows count downwards, so the bottom has the larger number.
constexpr int Y_BOTTOM = 194, Y_TOP = 83;   // pixels of the symmetry axis
constexpr int X_LABEL_Y = 202;               // horizontal tick labels and axis title
constexpr int X_TITLE_X = 197;
constexpr int Y_LABEL_RIGHT = 55;            // vertical tick labels and axis title
constexpr int Y_TITLE_Y = 60;
constexpr int PANEL_TEXT_MARGIN = 10;        // as the panel's heading keeps from its frame
constexpr int MINOR_STROKE = 5;
// Reaches 5 pixels beyond the axes on each side (63 - 5 = 58, 187 + 5 = 192), enough for a dot of
// size 8 centred on the edge to show whole.
constexpr QRect POINT_CLIP(58, 78, 192 - 58, 199 - 78);
constexpr double POINT_LINE_WIDTH = 3;
constexpr double DOT_SIZE = 8;
constexpr int TEXT_RIGHT = 276;
constexpr int SYM_TITLE_Y = 111, SYM_VALUE_Y = 124, PF_TITLE_Y = 150, PF_VALUE_Y = 163;
constexpr COLORREF AXIS_COLOUR = 0x483F33;
constexpr COLORREF GRID_COLOUR = 0xD4D4D4;
constexpr COLORREF NOMINAL_COLOUR = 0x00BD84;

// Ticks of one axis: the first tick gets nothing, later majors a grid line, minors a stroke.
template <typename Label, typename Grid, typename Stroke>
void DrawTicks(CChartAxis& axis, Label label, Grid grid, Stroke stroke)
{
    int pixel = 0;
    QString text;
    bool first = true;
    // True starts the run over the ticks and false asks for the next one; the run ends when the
    // axis reports no more.
    for (bool more = axis.NextTickInt(true, &pixel, &text); more; more = axis.NextTickInt(false, &pixel, &text)) {
        // Text marks a major tick. The first tick can still get its label, as only its line is
        // left out.
        if (!text.isEmpty())
            label(pixel, text);
        if (!first)
            text.isEmpty() ? stroke(pixel) : grid(pixel);
        first = false;
    }
}

} // namespace

CWidgetProfileIndication::CWidgetProfileIndication(QWidget* parent) : CDiagnosisWidget(parent) {}

// Without a meter the view keeps its defaults.
CWidgetProfileIndication::sView CWidgetProfileIndication::BuildView()
{
    sView v;
    if (!GetMeter())
        return v;
    const CUSM& meter = *GetMeter();
    const sUsmLimits& limits = meter.GetLimits();
    v.pf = ProfileFactorBounds(limits);
    v.sym = SymmetryBounds(limits);
    v.point = MeasuredProfilePoint(meter.IsThreePath(), meter.GetValue(SLOT_PROFILFAKTOR),
                                   meter.GetValue(SLOT_SYMMETRIE), meter.GetValue(SLOT_VK0),
                                   meter.GetValue(SLOT_VK0 + 1), meter.GetValue(SLOT_VK0 + 2));
    v.pointShown = IsProfilePointShown(v.point, meter.IsBelowCutOff());
    // Takes the ranges of earlier paints together with the present limits. The reset flag is
    // cleared right after, so one request acts on one call.
    GrowRanges(m_ranges, LimitRanges(v.pf, v.sym), m_resetRanges);
    m_resetRanges = false;
    v.ranges = m_ranges;
    if (v.point.hasData) {
        // Without a shown point the targets stand in for the values, coloured by the values.
        v.symmetryText = Sprintf(u"%.3f", v.pointShown ? v.point.symmetry : v.sym.target);
        v.profileFactorText = Sprintf(u"%.3f", v.pointShown ? v.point.profileFactor : v.pf.target);
    }
    v.symmetryColour = ProfileValueColour(v.point.symmetry, v.sym, limits.symmetryUsed);
    v.profileFactorColour = ProfileValueColour(v.point.profileFactor, v.pf, limits.profileFactorUsed);
    // Replaces the colours just worked out, which mean nothing without measured data.
    if (!v.point.hasData)
        v.symmetryColour = v.profileFactorColour = CLR_DIAG_TEXT;
    return v;
}

void CWidgetProfileIndication::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.DrawWidgetFrame(IDS_PROFILE_INDICATION);
    // Without a meter the panel shows its frame and heading alone.
    if (!GetMeter())
        return;
    const sView v = BuildView();
    CChartAxis horizontal(true, AXIS_TICKS);
    horizontal.SetRange(v.ranges.pfLo, v.ranges.pfHi);
    horizontal.SetPixelRangeInt(X_LEFT, X_RIGHT);
    CChartAxis vertical(true, AXIS_TICKS);
    vertical.SetRange(v.ranges.symLo, v.ranges.symHi);
    // The bottom pixel goes first, so that larger symmetry values lie higher up.
    vertical.SetPixelRangeInt(Y_BOTTOM, Y_TOP);

    // Has to come before the font is measured below, as the metrics are taken from the font
    // selected now.
    dc.SelectStyle(TEXT_STYLE);
    dc.SetTextColor(AXIS_COLOUR);
    // Half the text height moves a label up so that it is centred on its tick.
    const int halfI = QFontMetrics(dc.Painter().font()).height() / 2;
    DrawHLinePen(dc, X_LEFT, X_RIGHT, Y_BOTTOM, AXIS_COLOUR, 1, Qt::SolidLine);
    DrawTicks(
        horizontal, [&](int x, const QString& t) { DrawTextAt(dc, x, X_LABEL_Y, DT_CENTER | DT_TOP, t); },
        [&](int x) { DrawVLinePen(dc, x, Y_TOP, Y_BOTTOM, GRID_COLOUR, 1, Qt::SolidLine); },
        [&](int x) { DrawVLinePen(dc, x, Y_BOTTOM - MINOR_STROKE, Y_BOTTOM, AXIS_COLOUR, 1, Qt::SolidLine); });
    DrawTextAt(dc, X_TITLE_X, X_LABEL_Y, DT_LEFT | DT_TOP, LoadLangString(IDS_PROFILE_FACTOR));
    DrawVLinePen(dc, X_LEFT, Y_TOP, Y_BOTTOM, AXIS_COLOUR, 1, Qt::SolidLine);
    DrawTicks(
        vertical, [&](int y, const QString& t) { DrawTextAt(dc, Y_LABEL_RIGHT, y - halfI, DT_RIGHT | DT_TOP, t); },
        [&](int y) { DrawHLinePen(dc, X_LEFT, X_RIGHT, y, GRID_COLOUR, 1, Qt::SolidLine); },
        [&](int y) { DrawHLinePen(dc, X_LEFT, X_LEFT + MINOR_STROKE, y, AXIS_COLOUR, 1, Qt::SolidLine); });
    // The title ends at the tick labels, unless that would take it into the panel's margin
    // (the Russian word is longer): then it starts at the margin, reaching over the axis.
    const QString yTitle = LoadLangString(IDS_SYMMETRY);
    const int yTitleWidth = QFontMetrics(dc.Painter().font()).horizontalAdvance(yTitle);
    // A title 40 pixels wide starts at 55 - 40 = 15. One 60 wide would start at -5, so it starts
    // at 10 instead and ends at 70, beyond the axis at 63.
    DrawTextAt(dc, std::max(Y_LABEL_RIGHT - yTitleWidth, PANEL_TEXT_MARGIN), Y_TITLE_Y, DT_LEFT | DT_TOP, yTitle);

    const auto xOf = [&](double pf) { return horizontal.ValueToPixelInt(pf); };
    const auto yOf = [&](double sym) { return vertical.ValueToPixelInt(sym); };
    // A lower warning bound of exactly 0 stands for no warning limits, and then the upper line is
    // left out too. The alarm lines have no such test.
    if (v.pf.warningLo != 0.0)
        for (const double pf : {v.pf.warningLo, v.pf.warningHi})
            DrawVLinePen(dc, xOf(pf), Y_TOP, Y_BOTTOM, CLR_LIMIT_WARNING, 1, Qt::DotLine);
    if (v.sym.warningLo != 0.0)
        for (const double sym : {v.sym.warningLo, v.sym.warningHi})
            DrawHLinePen(dc, X_LEFT, X_RIGHT, yOf(sym), CLR_LIMIT_WARNING, 1, Qt::DotLine);
    // Drawn after the warnings, so where both fall on the same pixel the alarm colour is on top.
    for (const double pf : {v.pf.alarmLo, v.pf.alarmHi})
        DrawVLinePen(dc, xOf(pf), Y_TOP, Y_BOTTOM, CLR_LIMIT_ALARM, 1, Qt::DotLine);
    for (const double sym : {v.sym.alarmLo, v.sym.alarmHi})
        DrawHLinePen(dc, X_LEFT, X_RIGHT, yOf(sym), CLR_LIMIT_ALARM, 1, Qt::DotLine);

    QPainter& p = dc.Painter();
    // The clip applies to the dots and the line between them; without the restore it would cut off
    // the texts at the right.
    p.save();
    p.setClipRect(POINT_CLIP);
    // Unrounded pixel positions, unlike the limit lines, because these shapes are drawn smoothly.
    const QPointF nominal(horizontal.ValueToPixel(v.pf.target), vertical.ValueToPixel(v.sym.target));
    if (v.point.hasData && v.pointShown) {
        const QPointF measured(horizontal.ValueToPixel(v.point.profileFactor), vertical.ValueToPixel(v.point.symmetry));
        dc.DrawSmoothLine(nominal.x(), nominal.y(), measured.x(), measured.y(), AXIS_COLOUR, POINT_LINE_WIDTH);
        // A line of no length and width 8 makes the dot.
        dc.DrawSmoothLine(measured.x(), measured.y(), measured.x(), measured.y(), AXIS_COLOUR, DOT_SIZE);
    }
    // Comes last, so the target's dot stays visible when the measured point lies on it.
    dc.DrawSmoothLine(nominal.x(), nominal.y(), nominal.x(), nominal.y(), NOMINAL_COLOUR, DOT_SIZE);
    p.restore();

    // Both titles still use the axis colour set at the start, so they come before the value
    // colours are selected.
    DrawTextAt(dc, TEXT_RIGHT, SYM_TITLE_Y, DT_RIGHT | DT_TOP, LoadLangString(IDS_SYMMETRY));
    DrawTextAt(dc, TEXT_RIGHT, PF_TITLE_Y, DT_RIGHT | DT_TOP, LoadLangString(IDS_PROFILE_FACTOR));
    // Without data the titles stand alone, with no numbers below them.
    if (v.point.hasData) {
        dc.SetTextColor(v.symmetryColour);
        DrawTextAt(dc, TEXT_RIGHT, SYM_VALUE_Y, DT_RIGHT | DT_TOP, v.symmetryText);
        dc.SetTextColor(v.profileFactorColour);
        DrawTextAt(dc, TEXT_RIGHT, PF_VALUE_Y, DT_RIGHT | DT_TOP, v.profileFactorText);
    }
}
