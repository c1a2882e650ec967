#pragma once
// The common part of the dashboard's table and picture widgets: the frame's current meter,
// taken again when the selection or the meter list changes, and a repaint once a second
// and on a language change.
#include "gui/ui/widgets/Widget.h"

#include <QBasicTimer>

class CUSM;

class CDiagnosisWidget : public CWidget
{
    Q_OBJECT
public:
    static constexpr int REFRESH_MS = 1000;

    CUSM* GetMeter() const { return m_meter; }

protected:
    explicit CDiagnosisWidget(QWidget* parent);

    // The meter has been taken again (it may be the same one).
    virtual void OnMeterTaken() {}
    // The one-second tick; the base repaints.
    virtual void OnRefresh();

    bool OnAppMessage(CAppEvent& message) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void TakeFrameMeter();

    CUSM* m_meter = nullptr;
    QBasicTimer m_timer;
};
