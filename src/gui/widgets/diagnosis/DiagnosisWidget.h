#pragma once
// The common part of the dashboard's widgets: the frame's current meter, taken again when
// the selection or the meter list changes, and a refresh once a second, on a language
// change and when a log replay of the meter starts or ends. What they show comes from the
// meter's value store, which answers from the replayed log while the log player runs.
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
    // The one-second tick, and the values switching between live and replayed; the base
    // repaints.
    virtual void OnRefresh();
    void TakeFrameMeter();

    bool OnAppMessage(CAppEvent& message) override;
    void timerEvent(QTimerEvent* e) override;

private:

    CUSM* m_meter = nullptr;
    QBasicTimer m_timer;
};
