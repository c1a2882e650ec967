/*
 * Paints lines, frames, gradients, percent bars, labelled values and button faces on the CScreenDC
 * handed in. Frames are one-pixel strips and gradients are bands, both filled as solid rectangles,
 * while pen lines, texts and pictures use the context's painter. For a button, GetButtonLook turns
 * the state into a gradient number and two colours; the gradient goes down first, then the frame,
 * then icon and text. Functions that select a style or font leave it set, so a caller must select
 * its own again afterwards.
 */
#include "gui/ui/draw/Drawing.h"

#include "core/ui/images/PngCache.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QFontMetrics>
#include <cmath>

sButtonLook GetButtonLook(int state)
{
    switch (state) {
    case BS_DISABLED: return {5, 0xDEDEDE, ColorBlend(50, 0x483F33, 0xEEEEEE)};
    case BS_FOCUSED: return {3, 0x764B16, 0x483F33};
    case BS_HOVERED: return {0, 0x764B16, 0xFFFFFF};
    case BS_LIGHT_REVERSED: return {4, 0xDEDEDE, 0x483F33};
    default: return {3, 0xDEDEDE, 0x483F33};
    }
}

void SelectStyle(CScreenDC& dc, int n) { dc.SelectStyle(n); }

void DrawHLine(CScreenDC& dc, int x1, int x2, int y, COLORREF colour, int thickness)
{
    // RectLTRB leaves out its right edge, so x1 = 10 and x2 = 20 fill pixels 10 to 21, one past
    // x2. DrawVLine ends on y2 itself.
    dc.FillSolidRect(RectLTRB(x1, y, x2 + 2, y + thickness), colour);
}

void DrawVLine(CScreenDC& dc, int x, int y1, int y2, COLORREF colour, int thickness)
{
    dc.FillSolidRect(RectLTRB(x, y1, x + thickness, y2 + 1), colour);
}

namespace {

void PenLine(CScreenDC& dc, QPoint from, QPoint to, COLORREF colour, int width, Qt::PenStyle style)
{
    // As the end point is left out, equal ends leave no pixel to draw.
    if (from == to)
        return;
    QPainter& p = dc.Painter();
    p.save();
    // Smoothing could spread a thin line over two pixel rows in a paler colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(ToQColor(colour), width, style, Qt::FlatCap);
    p.setPen(pen);
    // A flat-capped line leaves out its end point, as the classic LineTo does.
    p.drawLine(from, to);
    p.restore();
}

} // namespace

void DrawHLinePen(CScreenDC& dc, int x1, int x2, int y, COLORREF colour, int width, Qt::PenStyle penStyle)
{
    PenLine(dc, QPoint(x1, y), QPoint(x2, y), colour, width, penStyle);
}

void DrawVLinePen(CScreenDC& dc, int x, int y1, int y2, COLORREF colour, int width, Qt::PenStyle penStyle)
{
    PenLine(dc, QPoint(x, y1), QPoint(x, y2), colour, width, penStyle);
}

void FrameRect(CScreenDC& dc, const QRect& r, COLORREF colour)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    dc.FillSolidRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    // QRect's bottom() and right() are the last row and column inside it, so the frame stays
    // within r: 10 pixels wide from 0, its right edge is at 9.
    dc.FillSolidRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    dc.FillSolidRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    dc.FillSolidRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

void FrameRoundRect(CScreenDC& dc, const QRect& r, int corner, COLORREF colour)
{
    const int cut = corner / 2; // pixels left out at each end of every edge
    // A corner of 0 or 1 cuts nothing, and a rectangle no larger than its two cuts would have no
    // edge left; both get the square frame.
    if (r.width() <= 2 * cut || r.height() <= 2 * cut || cut == 0) {
        FrameRect(dc, r, colour);
        return;
    }
    dc.FillSolidRect(QRect(r.left() + cut, r.top(), r.width() - 2 * cut, 1), colour);
    dc.FillSolidRect(QRect(r.left() + cut, r.bottom(), r.width() - 2 * cut, 1), colour);
    dc.FillSolidRect(QRect(r.left(), r.top() + cut, 1, r.height() - 2 * cut), colour);
    dc.FillSolidRect(QRect(r.right(), r.top() + cut, 1, r.height() - 2 * cut), colour);
    // Joins the shortened edges by a diagonal of single pixels. Corner 5 gives a cut of 2 and one
    // pixel at (1, 1) from each corner; corner 2 gives a cut of 1 and no pixel, just the missing
    // corner.
    for (int k = 1; k < cut; ++k) {
        const int j = cut - k;
        dc.FillSolidRect(QRect(r.left() + k, r.top() + j, 1, 1), colour);
        dc.FillSolidRect(QRect(r.right() - k, r.top() + j, 1, 1), colour);
        dc.FillSolidRect(QRect(r.left() + k, r.bottom() - j, 1, 1), colour);
        dc.FillSolidRect(QRect(r.right() - k, r.bottom() - j, 1, 1), colour);
    }
}

void DrawPanelRect(CScreenDC& dc, const QRect& rect)
{
    // The fill covers the whole rectangle, so the frame has to come after it.
    dc.FillSolidRect(rect, CLR_WHITE);
    FrameRect(dc, rect, CLR_PANEL_FRAME);
}

// Splits the length into 64 bands, each starting where the one before ended, so rounding leaves no
// gaps. At size 100 the first two cover 0 to 1 and 1 to 3, ends excluded; at size 32 every other
// band is empty and skipped. A size of zero or less draws nothing.
void FillGradient(CScreenDC& dc, const QRect& rect, COLORREF from, COLORREF to, bool horizontal)
{
    const int size = horizontal ? rect.width() : rect.height();
    for (int i = 0; i < 64; ++i) {
        const int a = (i * size) >> 6;
        const int b = ((i + 1) * size) >> 6;
        if (b <= a)
            continue;
        // Weighs one colour channel in 64ths: the first band is exactly the from colour, the last
        // stops one 64th short of the to colour.
        auto mix = [i](int f, int t) { return (f * (64 - i) + t * i) >> 6; };
        const COLORREF c = RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                               mix(GetBValue(from), GetBValue(to)));
        if (horizontal)
            dc.FillSolidRect(RectLTRB(rect.left() + a, rect.top(), rect.left() + b, rect.top() + rect.height()), c);
        else
            dc.FillSolidRect(RectLTRB(rect.left(), rect.top() + a, rect.left() + rect.width(), rect.top() + b), c);
    }
}

// The state here is an index into the two tables, as GetButtonLook gives in gradientState. Pairs 3
// and 4 are the same two greys in opposite order, which is how the reversed look is made.
void FillStateGradient(CScreenDC& dc, const QRect& rect, int state)
{
    static constexpr COLORREF from[6] = {0x9D6300, 0x4F3200, 0xBA7D38, 0xEEEEEE, 0xDEDEDE,
                                         ColorBlend(50, 0xEEEEEE, 0xEEEEEE)};
    static constexpr COLORREF to[6] = {0x764B16, 0xBA7D38, 0x764B16, 0xDEDEDE, 0xEEEEEE,
                                       ColorBlend(50, 0xDEDEDE, 0xEEEEEE)};
    // Guards the table reads below; any other index leaves the background as it was.
    if (state < 0 || state > 5)
        return;
    FillGradient(dc, rect, from[state], to[state], false);
}

void DrawPercentBar(CScreenDC& dc, int x, int y, int width, int percent, bool withText, int height)
{
    QRect bar = RectLTRB(x, y, x + width, y + height);
    // Room for "100 %" is kept whatever the percent, so the bar does not change length as the
    // number grows.
    if (withText)
        bar.setRight(bar.right() - (QFontMetrics(dc.Painter().font()).horizontalAdvance(QStringLiteral("100 %")) + 10));
    const QRect inner = bar.adjusted(1, 1, -1, -1);
    // Rounds down: 33 percent of 50 pixels is 16. The percent is not limited here, so above 100
    // the fill would run past the frame; below zero nothing is filled.
    const int fill = static_cast<int>(std::trunc(inner.width() * percent / 100.0));
    if (fill > 0)
        dc.FillSolidRect(QRect(inner.left(), inner.top(), fill, inner.height()), CLR_ACCENT);
    FrameRoundRect(dc, bar, 2, CLR_TEXT);
    if (withText) {
        dc.SelectStyle(0);
        DrawText(dc, RectLTRB(x, y, x + width, y + height), DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                 QStringLiteral("%1 %").arg(percent));
    }
}

// Draws up to three parts in a row, skipping a null label or unit, and returns the x just after
// the last one, even where that lies beyond rect.
int DrawLabelValueUnit(CScreenDC& dc, const QString* label, const QString& value, const QString* unit,
                       const QRect& rect)
{
    int left = rect.left();
    auto part = [&](const QString& text, int style) {
        dc.SelectStyle(style);
        // The rest of the rectangle, never negative: with a right edge at 109 and left at 40, 70
        // pixels remain.
        DrawText(dc, QRect(left, rect.top(), qMax(0, rect.right() + 1 - left), rect.height()),
                 DT_SINGLELINE | DT_VCENTER, text);
        // Measured after the part's style is selected, since label and value may differ in font.
        left += QFontMetrics(dc.Painter().font()).horizontalAdvance(text);
    };
    if (label)
        part(*label + QStringLiteral(":  "), 0);
    part(value, 13);
    if (unit)
        part(QStringLiteral("  ") + *unit, 0);
    return left;
}

void DrawRoundIconButton(CScreenDC& dc, int x, int y, int pngId, int state, bool small)
{
    const int side = small ? 14 : 30;
    const sButtonLook look = GetButtonLook(state);
    const QRect square(x, y, side, side);
    FillStateGradient(dc, square.adjusted(1, 1, -1, -1), look.gradientState);
    FrameRoundRect(dc, square, 2, look.frame);
    const int icon = small ? 14 : 32;
    // The large icon is wider than its square, so d is (30 - 32) / 2 = -1 and it starts one pixel
    // outside; the small one fits at 0.
    const int d = (side - icon) / 2;
    DrawPngTinted(dc.Painter(), x + d, y + d, pngId, look.text);
}

void DrawButtonFace(CScreenDC& dc, const QRect& rect, int pngId, const QString& text, int state, bool iconRight,
                    bool multiline)
{
    const sButtonLook look = GetButtonLook(state);
    FillStateGradient(dc, rect.adjusted(1, 1, -1, -1), look.gradientState);
    FrameRoundRect(dc, rect, 5, look.frame);
    // Has to be set before the text is measured below, as the width is taken from the painter's
    // font.
    dc.SetFont(GetStyleFont(7));
    dc.SetTextColor(look.text);
    const QSize icon = pngId == -1 ? QSize(0, 0) : GetPngSize(pngId);
    if (multiline) {
        // The wrapped text starts at the top and the icon sits centred at the bottom; iconRight
        // has no effect here.
        DrawText(dc, rect, DT_WORDBREAK | DT_CENTER | DT_MNEMONIC, text);
        if (pngId != -1)
            DrawPngTinted(dc.Painter(), rect.left() + (rect.left() + rect.width() - icon.width() - rect.left()) / 2,
                          rect.top() + rect.height() - icon.height(), pngId, look.text);
        return;
    }
    // Measured with mnemonics on, so an '&' that is not drawn adds no width.
    const int textWidth = text.isEmpty() ? 0 : QFontMetrics(dc.Painter().font()).size(Qt::TextShowMnemonic, text).width();
    // Icon and text are centred as one block: in a width of 100, an icon of 16 and a text of 40
    // start 22 pixels in.
    int left = rect.left() + (rect.width() - (icon.width() + textWidth)) / 2;
    const int iconY = (rect.height() - icon.height()) / 2;
    if (pngId != -1 && !iconRight) {
        DrawPngTinted(dc.Painter(), left, iconY, pngId, look.text);
        left += icon.width();
    }
    DrawText(dc, RectLTRB(left, rect.top(), rect.left() + rect.width(), rect.top() + rect.height()),
             DT_SINGLELINE | DT_VCENTER | DT_MNEMONIC, text);
    // Moves past the text, so that a right-hand icon follows it directly.
    left += textWidth;
    if (pngId != -1 && iconRight)
        DrawPngTinted(dc.Painter(), left, iconY, pngId, look.text);
}
