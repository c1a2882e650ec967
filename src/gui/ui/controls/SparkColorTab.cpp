/*
 * Paints a tab bar entirely by itself: the background, then each tab, then the baseline over them.
 * A tab's colours follow from whether it is selected or under the pointer; the mouse events keep
 * the latter in m_hovered through SetHovered. Measuring and drawing use the same font style and
 * the same cut of the caption, and have to stay alike for the captions to fit.
 */
#include "gui/ui/controls/SparkColorTab.h"

#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QMouseEvent>

namespace {
constexpr int kMaxCaption = 256;
}

CSparkColorTab::CSparkColorTab(QWidget* parent) : QTabBar(parent)
{
    setFont(GetStyleFont(7));
    setMouseTracking(true);
    setDrawBase(false);
    setExpanding(false);
}

QSize CSparkColorTab::tabSizeHint(int index) const
{
    const QSize text = MeasureText(tabText(index).left(kMaxCaption), 7);
    // A caption 60 wide gives a tab of 84 x 26, with 12 pixels free on either side of the centred
    // text.
    return QSize(text.width() + 24, 26);
}

void CSparkColorTab::DrawTab(CScreenDC& dc, int index)
{
    const QRect r = tabRect(index);
    // right lies one past the last column, whereas b is the last row itself: a tab at 10 with a
    // width of 80 has right = 90 and its last column at 89.
    const int l = r.left(), t = r.top(), right = r.left() + r.width(), b = r.bottom();
    const bool selected = index == currentIndex();
    COLORREF outline = CLR_LINE, caption = CLR_HINT;
    // Selection is tested first, so the selected tab does not change under the pointer.
    if (selected) {
        dc.FillSolidRect(r, CLR_BACK);
        caption = CLR_TEXT;
    } else if (index == m_hovered) {
        FillGradient(dc, r, 0x9D6300, 0x764B16, false);
        outline = CLR_ACCENT_DARK;
        caption = CLR_WHITE;
    } else {
        FillGradient(dc, r, 0xEEEEEE, 0xDEDEDE, false);
    }
    // Cuts both upper corners in steps: the rows from the top lose 5, 4, 3, 2 and 1 pixels at each
    // side, along the slants of the outline below.
    for (int k = 0; k <= 4; ++k) {
        dc.FillSolidRect(QRect(l, t + k, 5 - k, 1), CLR_BACK);
        dc.FillSolidRect(QRect(right - (5 - k), t + k, 5 - k, 1), CLR_BACK);
    }
    QPainter& p = dc.Painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ToQColor(outline), 0));
    QPolygon line({QPoint(l, b), QPoint(l, t + 5), QPoint(l + 5, t), QPoint(right - 6, t), QPoint(right - 1, t + 5)});
    if (!selected)
        line << QPoint(right - 1, b);
    p.drawPolyline(line);
    p.restore();
    dc.SetFont(GetStyleFont(7));
    dc.SetTextColor(caption);
    DrawText(dc, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, tabText(index).left(kMaxCaption));
}

void CSparkColorTab::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_BACK);
    for (int i = 0; i < count(); ++i)
        DrawTab(dc, i);
    // The baseline takes its height from the last tab, which an empty bar does not have.
    if (count() == 0)
        return;
    // The baseline, broken under the selected tab so that it opens into the page.
    const int y = tabRect(count() - 1).bottom();
    dc.FillSolidRect(QRect(0, y, width(), 1), CLR_LINE);
    if (currentIndex() >= 0) {
        const QRect sel = tabRect(currentIndex());
        // The outer column on each side keeps the line: a selected tab at 10 with a width of 80
        // opens columns 11 to 88.
        dc.FillSolidRect(QRect(sel.left() + 1, y, sel.width() - 2, 1), CLR_BACK);
    }
}

void CSparkColorTab::SetHovered(int tab)
{
    // Moves within one tab come in great number, and a repaint is asked for only when the tab
    // changes.
    if (tab == m_hovered)
        return;
    m_hovered = tab;
    update();
}

void CSparkColorTab::mouseMoveEvent(QMouseEvent* e)
{
    QTabBar::mouseMoveEvent(e);
    // tabAt gives -1 beside the tabs, the same value leaveEvent sets, so no tab is highlighted
    // then.
    SetHovered(tabAt(e->position().toPoint()));
}

void CSparkColorTab::leaveEvent(QEvent* e)
{
    QTabBar::leaveEvent(e);
    SetHovered(-1);
}
