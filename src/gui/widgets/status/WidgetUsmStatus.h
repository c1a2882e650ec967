#pragma once
// The status strip at the top of a main form: the meter's overall state, its performance as
// a ring gauge, flow, gas velocity and speed of sound, and the three switch states of its
// status word, each icon with a tooltip.
#include "gui/ui/widgets/Widget.h"

#include <QBasicTimer>

class CUSM;

class CWidgetUsmStatus : public CWidget
{
    Q_OBJECT
public:
    static constexpr int REFRESH_MS = 1000;
    static constexpr int ROW_HEIGHT = 40;
    static constexpr int MIN_WIDTH = 779;

    explicit CWidgetUsmStatus(QWidget* parent = nullptr);

    CUSM* GetMeter() const { return m_meter; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool OnAppMessage(CAppEvent& message) override;
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    CUSM* m_meter = nullptr;
    QBasicTimer m_timer;
};
