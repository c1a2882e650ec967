#include "gui/ui/grid/ListCtrlDragOrder.h"

#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

CListCtrlDragOrder::CListCtrlDragOrder(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFont(GetStyleFont(1));
}

bool CListCtrlDragOrder::MoveRow(int dragged, int target)
{
    const int count = topLevelItemCount();
    if (dragged < 0 || dragged >= count || target < 0 || target > count)
        return false;
    if (target == dragged || target == dragged + 1)
        return true;
    const bool selected = topLevelItem(dragged)->isSelected();
    QTreeWidgetItem* item = takeTopLevelItem(dragged);
    const int insertAt = target > dragged ? target - 1 : target;
    insertTopLevelItem(insertAt, item);
    item->setSelected(selected);
    setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    return true;
}

void CListCtrlDragOrder::mousePressEvent(QMouseEvent* e)
{
    QTreeWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    m_pressPos = e->position().toPoint();
    const QModelIndex index = indexAt(m_pressPos);
    m_dragged = index.isValid() ? index.row() : -1;
    if (m_dragged >= 0)
        m_anchor = m_dragged;
    m_lastY = m_pressPos.y();
}

void CListCtrlDragOrder::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton)) {
        // The button went up elsewhere: the drag ends without a move.
        m_dragging = false;
        QTreeWidget::mouseMoveEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    if (!m_dragging && m_dragged >= 0 && m_anchor >= 0 &&
        (p - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        m_dragging = true;
    if (!m_dragging) {
        QTreeWidget::mouseMoveEvent(e);
        return;
    }
    int y = p.y();
    const int bottom = viewport()->height();
    if (y < 0) {
        if (y < m_lastY)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - kAutoScrollStep);
        y = 0;
    } else if (y > bottom) {
        if (y > m_lastY)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + kAutoScrollStep);
        y = bottom;
    }
    m_lastY = y;
}

void CListCtrlDragOrder::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_dragging && e->button() == Qt::LeftButton) {
        m_dragging = false;
        const QModelIndex index = indexAt(e->position().toPoint());
        MoveRow(m_dragged, index.isValid() ? index.row() : topLevelItemCount());
        e->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(e);
}

void CListCtrlDragOrder::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete) {
        for (int i = 0; i < topLevelItemCount();) {
            if (topLevelItem(i)->isSelected())
                delete takeTopLevelItem(i);
            else
                ++i;
        }
        return;
    }
    if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        selectAll();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}
