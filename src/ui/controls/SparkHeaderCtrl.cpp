/*
 * Draws a table header in one flat colour with single-line, vertically centred texts, indented by
 * m_indent and cut at 256 characters.
 */
#include "ui/controls/SparkHeaderCtrl.h"

#include "ui/draw/DrawText.h"
#include "ui/draw/ScreenDC.h"
#include "ui/style/Palette.h"
#include "ui/style/UiStyle.h"

namespace {
constexpr int kMaxHeaderText = 256;
}

CSparkHeaderCtrl::CSparkHeaderCtrl(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setFont(GetStyleFont(0));
    setHighlightSections(false);
}

void CSparkHeaderCtrl::paintEvent(QPaintEvent* e)
{
    {
        // Colours the area that no section covers. The inner scope ends this painter before the
        // base class opens its own on the same viewport, since Qt allows only one at a time.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), ToQColor(CLR_LINE));
    }
    QHeaderView::paintEvent(e);
}

void CSparkHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    CScreenDC dc(painter, rect, false);
    dc.FillSolidRect(rect, CLR_LINE);
    dc.SelectStyle(0);
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    DrawText(dc, rect.adjusted(m_indent, 0, 0, 0), DT_SINGLELINE | DT_VCENTER, text.left(kMaxHeaderText));
}
