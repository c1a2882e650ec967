#include "gui/widgets/diagnosis/DiagnosisWidget.h"

#include "core/platform/AppEvent.h"
#include "gui/ui/widgets/FrameHost.h"

#include <QTimerEvent>

CDiagnosisWidget::CDiagnosisWidget(QWidget* parent) : CWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_meter = GetFrameUsm(this, false);
    m_timer.start(REFRESH_MS, this);
}

void CDiagnosisWidget::TakeFrameMeter()
{
    m_meter = GetFrameUsm(this, false);
    OnMeterTaken();
}

void CDiagnosisWidget::OnRefresh()
{
    update();
}

bool CDiagnosisWidget::OnAppMessage(CAppEvent& message)
{
    switch (message.message()) {
    case WM_APP_METER_SELECTED:
    case WM_APP_METER_LIST_CHANGED:
        TakeFrameMeter();
        update();
        return true;
    case WM_APP_LANGUAGE_CHANGED:
        update();
        return true;
    case WM_APP_REPLAY_CHANGED:
    case WM_APP_REPLAY_MOVED:
        // At once, not with the next tick: the dashboard switches as the player opens or
        // closes, and shows the sample of the player's time.
        if (message.wParam() == reinterpret_cast<std::uintptr_t>(m_meter))
            OnRefresh();
        return true;
    default:
        return false;
    }
}

void CDiagnosisWidget::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_timer.timerId())
        OnRefresh();
    else
        CWidget::timerEvent(e);
}
