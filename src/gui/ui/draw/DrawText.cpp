/*
 * Draws text under classic flags by translating them for QPainter. DrawTextAt turns an anchor
 * point into a large rectangle and passes it to DrawText, which uses the context's painter, font
 * and text colour.
 */
#include "gui/ui/draw/DrawText.h"

#include "gui/ui/draw/ScreenDC.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

int DrawTextQtFlags(unsigned flags)
{
    int q = 0;
    q |= (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical alignment counts only for a single line; other text starts at the top.
    if (flags & DT_SINGLELINE)
        q |= (flags & DT_VCENTER) ? Qt::AlignVCenter : (flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        q |= Qt::AlignTop;
    if (flags & DT_SINGLELINE)
        q |= Qt::TextSingleLine;
    if (flags & DT_WORDBREAK)
        q |= Qt::TextWordWrap;
    if (flags & DT_EXPANDTABS)
        q |= Qt::TextExpandTabs;
    if (flags & DT_MNEMONIC)
        q |= Qt::TextShowMnemonic;
    return q;
}

namespace {

constexpr int TEXT_REACH = 2000; // room of a text drawn at an anchor point

} // namespace

void DrawTextAt(CScreenDC& dc, int x, int y, unsigned flags, const QString& text)
{
    // With DT_CENTER and x = 100 the rectangle runs from -900 to 1100, so its middle is the
    // anchor.
    const int left = flags & DT_RIGHT ? x - TEXT_REACH : flags & DT_CENTER ? x - TEXT_REACH / 2 : x;
    const int top = flags & DT_BOTTOM ? y - TEXT_REACH : y;
    // Without DT_SINGLELINE the flag translation would ignore DT_BOTTOM.
    DrawText(dc, QRect(left, top, TEXT_REACH, TEXT_REACH), flags | DT_SINGLELINE | DT_NOPREFIX, text);
}

int DrawText(CScreenDC& dc, const QRect& rect, unsigned flags, const QString& text)
{
    QPainter& p = dc.Painter();
    QString shown = text;
    // Exact metrics: a text in a rectangle sized with its exact width is never elided.
    if (flags & DT_END_ELLIPSIS)
        shown = QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, rect.width());
    p.save();
    p.setPen(ToQColor(dc.GetTextColor()));
    QRect bounds;
    p.drawText(rect, DrawTextQtFlags(flags), shown, &bounds);
    p.restore();
    return bounds.height();
}
