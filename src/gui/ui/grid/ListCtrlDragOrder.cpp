/*
 * Lets the user reorder the top-level rows with the mouse. A left press notes the row and the
 * point, and once the pointer has moved far enough StartDrag makes the row's picture. Each further
 * move goes through ShowDragAt, and the release calls EndDrag and then MoveRow. The picture and
 * the drop line are children of the viewport, made once and only shown or hidden, so they share
 * its coordinates.
 */
#include "gui/ui/grid/ListCtrlDragOrder.h"

#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr qreal kDragImageOpacity = 0.7;
constexpr int kDropMarkHeight = 2;
} // namespace

CListCtrlDragOrder::CListCtrlDragOrder(QWidget* parent)
    : QTreeWidget(parent), m_dragImage(new QLabel(viewport())), m_dropMark(new QWidget(viewport()))
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFont(GetStyleFont(1));
    m_dragImage->setObjectName(QStringLiteral("dragImage"));
    // Both overlays lie over the rows near the pointer; without this attribute they would take
    // mouse events meant for the viewport.
    m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragImage->hide();
    m_dropMark->setObjectName(QStringLiteral("dropMark"));
    m_dropMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropMark->setAutoFillBackground(true);
    QPalette pal = m_dropMark->palette();
    pal.setColor(QPalette::Window, ToQColor(CLR_ACCENT));
    m_dropMark->setPalette(pal);
    m_dropMark->hide();
}

// The target counts rows before the dragged one is taken out. With rows A B C D, MoveRow(0, 2)
// takes A, C slides from 2 to 1, and A goes in at 1: B A C D, reported as rowMoved(0, 1). Moving
// up needs no correction. An index out of range returns false.
bool CListCtrlDragOrder::MoveRow(int dragged, int target)
{
    const int count = topLevelItemCount();
    if (dragged < 0 || dragged >= count || target < 0 || target > count)
        return false;
    // Counts as success, but rowMoved is not emitted.
    if (target == dragged || target == dragged + 1)
        return true;
    // Read first, because an item taken out of the tree loses its selection.
    const bool selected = topLevelItem(dragged)->isSelected();
    QTreeWidgetItem* item = takeTopLevelItem(dragged);
    const int insertAt = target > dragged ? target - 1 : target;
    insertTopLevelItem(insertAt, item);
    item->setSelected(selected);
    // NoUpdate makes the row current without touching the selection of the others.
    setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    emit rowMoved(dragged, insertAt);
    return true;
}

void CListCtrlDragOrder::mousePressEvent(QMouseEvent* e)
{
    QTreeWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    m_pressPos = e->position().toPoint();
    const QModelIndex index = indexAt(m_pressPos);
    // A press on empty space gives -1, which keeps mouseMoveEvent from starting a drag.
    m_dragged = index.isValid() ? index.row() : -1;
    if (m_dragged >= 0)
        m_anchor = m_dragged;
    m_lastY = m_pressPos.y();
}

void CListCtrlDragOrder::StartDrag()
{
    m_dragging = true;
    // A picture of the anchor row, a little see-through so the rows below show.
    const QRect row = visualItemRect(topLevelItem(m_anchor));
    QPixmap picture(row.size());
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the label takes the picture.
        QPainter p(&picture);
        p.setOpacity(kDragImageOpacity);
        p.drawPixmap(0, 0, viewport()->grab(row));
    }
    m_dragImage->setPixmap(picture);
    m_dragImage->resize(row.size());
}

void CListCtrlDragOrder::ShowDragAt(int y)
{
    m_dragImage->move(0, y);
    m_dragImage->show();
    m_dragImage->raise();
    // The line lies where the row would land: above the row under the pointer, or below
    // the last row.
    const QModelIndex target = indexAt(QPoint(1, y));
    int lineY = 0;
    if (target.isValid()) {
        lineY = visualRect(target).top();
    } else if (topLevelItemCount() > 0) {
        lineY = visualItemRect(topLevelItem(topLevelItemCount() - 1)).bottom() + 1;
    }
    // The line straddles the row boundary: a row top of 40 puts it at 39, covering 39 and 40. At
    // the first row -1 becomes 0, so that it is not cut off.
    m_dropMark->setGeometry(0, qMax(0, lineY - kDropMarkHeight / 2), viewport()->width(), kDropMarkHeight);
    m_dropMark->show();
    m_dropMark->raise();
}

void CListCtrlDragOrder::EndDrag()
{
    m_dragging = false;
    m_dragImage->hide();
    m_dragImage->clear();
    m_dropMark->hide();
}

void CListCtrlDragOrder::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton)) {
        // The button went up elsewhere: the drag ends without a move.
        if (m_dragging)
            EndDrag();
        QTreeWidget::mouseMoveEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    if (!m_dragging && m_dragged >= 0 && m_anchor >= 0 &&
        (p - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        StartDrag();
    // Until the drag distance is reached, moves still go to the base class.
    if (!m_dragging) {
        QTreeWidget::mouseMoveEvent(e);
        return;
    }
    int y = p.y();
    const int bottom = viewport()->height();
    // Scrolling comes before ShowDragAt, so the line is worked out from the rows' new places.
    if (y < 0) {
        if (y < m_lastY)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - kAutoScrollStep);
        y = 0;
    } else if (y > bottom) {
        if (y > m_lastY)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + kAutoScrollStep);
        y = bottom;
    }
    // The stored value is the clamped one, so further moves outside keep scrolling: at y -5 and
    // then -3, both are below the stored 0. Scrolling depends on move events; a pointer held still
    // does not scroll.
    m_lastY = y;
    ShowDragAt(y);
}

void CListCtrlDragOrder::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_dragging && e->button() == Qt::LeftButton) {
        // The drag ends first, so a listener to rowMoved already finds IsDragging false.
        EndDrag();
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
        // The index advances only past rows that stay, since the next row slides into a deleted
        // one's place. Deleting rows 1 and 2 reports 1 twice.
        for (int i = 0; i < topLevelItemCount();) {
            if (topLevelItem(i)->isSelected()) {
                delete takeTopLevelItem(i);
                emit rowDeleted(i);
            } else {
                ++i;
            }
        }
        return;
    }
    if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        selectAll();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}
