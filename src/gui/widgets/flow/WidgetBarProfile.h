#pragma once
// The common part of the six flow-profile widgets of the dashboard: a bar graph of the
// frame's meter inside a widget frame, refreshed once a second. Each widget says what it
// shows; this class follows the frame's meter, the language and the path count.
#include "core/widgets/bargraph/BarGraph.h"
#include "gui/ui/widgets/Widget.h"

#include <QBasicTimer>
#include <QPoint>

class CUSM;

class CWidgetBarProfile : public CWidget
{
    Q_OBJECT
public:
    static constexpr int REFRESH_MS = 1000;

    CUSM* GetMeter() const { return m_meter; }
    const CBarGraph& Graph() const { return m_graph; }
    // The one-second work: the values of the meter into the graph, then a repaint.
    void Refresh();

protected:
    struct sSetup
    {
        unsigned titleId;
        unsigned captionId;  // "Ebene" or "Pfad"
        bool perPath;        // bars per path (3 or 6) instead of per plane
        int mode;            // the graph's range mode
        double minimumSpan;
        int backgroundPng;
        QPoint backgroundAt;
    };

    CWidgetBarProfile(const sSetup& setup, QWidget* parent);

    // Reads the values of the meter into the graph.
    virtual void UpdateValues(const CUSM& meter) = 0;
    // The value format of the bar texts: a fixed one, or the format of a value's definition.
    virtual QString ValueFormat(const CUSM& meter) const = 0;
    // Texts that follow the language (the caption here; SoS adds its unit label).
    virtual void ApplyLanguage();

    CBarGraph& GraphRef() { return m_graph; }
    // The bar value of a meter value: 0 when the value cannot be shown.
    static double BarValue(const CUSM& meter, int slot);
    // The unit label from a value's unit; a changed unit rescales.
    void UpdateUnitFromSlot(const CUSM& meter, int slot);

    bool event(QEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void TakeFrameMeter();
    void AddBars();

    sSetup m_setup;
    CUSM* m_meter = nullptr;
    CBarGraph m_graph;
    QBasicTimer m_timer;
};
