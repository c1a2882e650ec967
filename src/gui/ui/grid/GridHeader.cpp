/*
 * Paints the fixed cells through the grid and reports finished drags. Header sections count from
 * the first body row or column, so the fixed count is added to reach grid coordinates and
 * subtracted to get back. A drag is tracked in m_resized: a press clears it, a section resize
 * fills it, and the release reads it.
 */
#include "gui/ui/grid/GridHeader.h"

#include "gui/ui/grid/GridCtrl.h"

#include <QMouseEvent>
#include <QPainter>

CGridHeader::CGridHeader(Qt::Orientation orientation, CGridCtrl* grid) : QHeaderView(orientation, grid), m_grid(grid)
{
    setHighlightSections(false);
    setSectionsClickable(false);
    // Qt emits this for sizes set from code too; the reset on each press keeps those from counting
    // as a drag.
    connect(this, &QHeaderView::sectionResized, this, [this](int section) { m_resized = section; });
}

QSize CGridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (orientation() == Qt::Horizontal)
        size.setHeight(m_grid->FixedRowsHeight());
    else
        size.setWidth(m_grid->FixedColumnsWidth());
    return size;
}

void CGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (orientation() == Qt::Horizontal) {
        const int column = logicalIndex + m_grid->GetFixedColumnCount();
        int y = rect.top();
        const int fixedColumns = m_grid->GetFixedColumnCount();
        for (int r = 0; r < m_grid->GetFixedRowCount(); ++r) {
            const int h = m_grid->GetRowHeight(r);
            const QRect cell(rect.left(), y, rect.width(), h);
            const auto [first, last] = m_grid->GetHeadingSpan(r, column);
            if (first == last) {
                m_grid->PaintCell(*painter, cell, r, column, false);
            } else {
                // The merged heading is drawn whole and each section shows its own part.
                const int left = sectionViewportPosition(first - fixedColumns);
                // With one fixed column and a heading over columns 2 to 4, sections 1 to 3 are
                // joined; at 50 pixels each and unscrolled, the heading runs from 50 to 200.
                const int right = sectionViewportPosition(last - fixedColumns) + sectionSize(last - fixedColumns);
                painter->save();
                painter->setClipRect(cell);
                m_grid->PaintCell(*painter, QRect(left, y, right - left, h), r, first, false);
                painter->restore();
            }
            y += h;
        }
    } else {
        const int row = logicalIndex + m_grid->GetFixedRowCount();
        int x = rect.left();
        for (int c = 0; c < m_grid->GetFixedColumnCount(); ++c) {
            const int w = m_grid->GetColumnWidth(c);
            m_grid->PaintCell(*painter, QRect(x, rect.top(), w, rect.height()), row, c, false);
            x += w;
        }
    }
}

void CGridHeader::mousePressEvent(QMouseEvent* e)
{
    m_resized = -1;
    QHeaderView::mousePressEvent(e);
}

void CGridHeader::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class ends its resize first, so receivers of endDrag find the header idle.
    QHeaderView::mouseReleaseEvent(e);
    if (m_resized >= 0)
        emit endDrag(m_resized + m_grid->GetFixedColumnCount());
    m_resized = -1;
}
