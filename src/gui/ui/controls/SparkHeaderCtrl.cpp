/*
 * Paints a header as one flat band. The base class's paintEvent calls paintSection for the
 * sections to be drawn, and paintEvent here then covers the space beyond them in the same colour.
 */
#include "gui/ui/controls/SparkHeaderCtrl.h"

#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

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
    QHeaderView::paintEvent(e);
    // The area after the last section is flat as well, not the style's empty section.
    int end = 0;
    // Sections can be moved, so the furthest edge is searched over all of them instead of being
    // taken from the last index. Without sections it stays 0 and the whole viewport is filled.
    for (int i = 0; i < count(); ++i)
        end = qMax(end, sectionViewportPosition(i) + sectionSize(i));
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    if (orientation() == Qt::Horizontal)
        painter.fillRect(QRect(end, 0, area.width() - end, area.height()), ToQColor(CLR_LINE));
    else
        painter.fillRect(QRect(0, end, area.width(), area.height() - end), ToQColor(CLR_LINE));
}

void CSparkHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    CScreenDC dc(painter, rect, false);
    dc.FillSolidRect(rect, CLR_LINE);
    dc.SelectStyle(0);
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // Only the left edge moves in by the indent; the text may run up to the section's right edge.
    DrawText(dc, rect.adjusted(m_indent, 0, 0, 0), DT_SINGLELINE | DT_VCENTER, text.left(kMaxHeaderText));
}
