#include "gui/ui/report/ExpandBar.h"

#include <QMouseEvent>
#include <QPainter>

CDlgExpandBar::CDlgExpandBar(QWidget* parent, const QRect& rect, CExpDrawer* drawer)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), m_drawer(drawer), m_rect(rect)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDlgExpandBar::Open()
{
    setGeometry(m_rect);
    show();
    activateWindow();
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
    if (m_drawer)
        m_drawer->OnExpandedHover(true);
    m_tracking = true;
}

void CDlgExpandBar::leaveEvent(QEvent* e)
{
    QDialog::leaveEvent(e);
    if (m_drawer)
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
        return;
    }
    m_closeOnFocusLoss = true;
}

void CDlgExpandBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Click(e->position().toPoint().x(), e->position().toPoint().y(), false);
}

void CDlgExpandBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton)
        Click(e->position().toPoint().x(), e->position().toPoint().y(), true);
}

void CDlgExpandBar::FocusLost()
{
    if (!m_closeOnFocusLoss || !m_drawer)
        return;
    CExpDrawer* drawer = m_drawer;
    m_drawer = nullptr;
    drawer->OnExpandedClick(-1, -1, true);
    close();
}

bool CDlgExpandBar::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate)
        FocusLost();
    return QDialog::event(e);
}
