#include "gui/ui/report/ExpandBar.h"

#include <QMouseEvent>
#include <QPainter>

CDlgExpandBar::CDlgExpandBar(QWidget* parent, const QRect& rect, CExpDrawer* drawer)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_drawer(drawer), m_rect(rect)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDlgExpandBar::Open()
{
    setGeometry(m_rect);
    show();
}

void CDlgExpandBar::paintEvent(QPaintEvent*)
{
    if (!m_drawer)
        return;
    QPainter painter(this);
    m_drawer->DrawExpanded(this, painter);
}

void CDlgExpandBar::mouseMoveEvent(QMouseEvent* e)
{
    QDialog::mouseMoveEvent(e);
    // A popup sees the pointer everywhere: moves over the bar, and the move that leaves it.
    const bool inside = rect().contains(e->position().toPoint());
    if (m_drawer && (inside || m_tracking))
        m_drawer->OnExpandedHover(inside);
    m_tracking = inside;
}

void CDlgExpandBar::leaveEvent(QEvent* e)
{
    QDialog::leaveEvent(e);
    if (m_drawer && m_tracking)
        m_drawer->OnExpandedHover(false);
    m_tracking = false;
}

void CDlgExpandBar::Click(int x, int y, bool right)
{
    // Windows the drawer opens while it handles the click must not close the bar.
    m_closeOnFocusLoss = false;
    if (!m_drawer || m_drawer->OnExpandedClick(x, y, right)) {
        m_drawer = nullptr;
        close();
        deleteLater();
        return;
    }
    m_closeOnFocusLoss = true;
    // Such a window may have taken the popup down: the bar stays open.
    if (!isVisible())
        Open();
}

void CDlgExpandBar::mousePressEvent(QMouseEvent* e)
{
    // A click outside the bar ends it as losing the focus does.
    if (!rect().contains(e->position().toPoint())) {
        FocusLost();
        return;
    }
    if (e->button() == Qt::LeftButton)
        Click(e->position().toPoint().x(), e->position().toPoint().y(), false);
}

void CDlgExpandBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && rect().contains(e->position().toPoint()))
        Click(e->position().toPoint().x(), e->position().toPoint().y(), true);
}

void CDlgExpandBar::FocusLost()
{
    if (!m_closeOnFocusLoss)
        return;
    if (CExpDrawer* drawer = m_drawer) {
        m_drawer = nullptr;
        drawer->OnExpandedClick(-1, -1, true);
    }
    if (isVisible())
        close();
    deleteLater();
}

void CDlgExpandBar::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // However the popup went (a click elsewhere, Escape, another application): the bar
    // is done, unless a window opened from a click took it down for a while.
    FocusLost();
}

bool CDlgExpandBar::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate)
        FocusLost();
    return QDialog::event(e);
}
