#pragma once
// Screen 1, "Armaturenbrett": the twelve diagnosis widgets on a fixed canvas that scrolls
// when the window is smaller. Three-path meters get a layout of their own.
#include "gui/mainwindow/screens/ScreenScrollable.h"

#include <array>

class CUSM;
class CWidgetSlot;

class CScreenDashboard : public CScreenScrollable
{
    Q_OBJECT
public:
    static constexpr int CANVAS_WIDTH = 1272;
    static constexpr int CANVAS_HEIGHT = 896;

    // The widgets in template order.
    enum EWidget {
        StatusDisplay, Electronics, ProfileIndication, Statistics, PathVelocity, SwirlAngle, Trend1,
        AxialVelocities, TangentialVelocities, Trend2, Turbulence, SpeedOfSound, WidgetCount
    };

    explicit CScreenDashboard(QWidget* parent = nullptr);

    void SetMeter(CUSM* meter);
    CUSM* GetMeter() const { return m_meter; }
    QWidget* GetWidget(EWidget widget) const;
    // The widget's canvas rectangle for a three-path meter or another; empty when hidden.
    static QRect CanvasRect(EWidget widget, bool threePath);

    void RecalcLayout() override;
    QSize GetDefaultSize() const override;
    QSize GetContentSize() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    std::array<CWidgetSlot*, WidgetCount> m_widgets{};
    CUSM* m_meter = nullptr;
};
