/*
 * Gives derived classes hover reports and a first look at program messages. On the first polish,
 * mouse move or show event SetUp turns tracking on and calls OnHoverChanged(false). The base
 * version turns it off again; an override that leaves the base out keeps it on, and mouseMoveEvent
 * then reports each move.
 */
#include "gui/ui/widgets/Widget.h"

#include "core/platform/AppEvent.h"

#include <QEvent>

CWidget::CWidget(QWidget* parent) : QWidget(parent), m_toolTips(this)
{
    setMouseTracking(true);
}

void CWidget::SetUp()
{
    // Runs once the object is complete, so that an override of OnHoverChanged decides.
    m_setUp = true;
    m_hoverTracking = true;
    OnHoverChanged(false);
}

void CWidget::OnHoverChanged(bool) { m_hoverTracking = false; }

bool CWidget::OnAppMessage(CAppEvent&) { return false; }

bool CWidget::event(QEvent* e)
{
    if (!m_setUp && (e->type() == QEvent::Polish || e->type() == QEvent::MouseMove || e->type() == QEvent::Show))
        SetUp();
    if (CAppEvent::MessageOf(e) && OnAppMessage(static_cast<CAppEvent&>(*e)))
        return true;
    return QWidget::event(e);
}

void CWidget::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    if (m_hoverTracking) {
        m_mouseInside = true;
        OnHoverChanged(true);
    }
}

void CWidget::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    m_mouseInside = false;
    OnHoverChanged(false);
}
