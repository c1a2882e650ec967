#pragma once
// The common part of the six flow-profile widgets of the dashboard: a bar graph of the
// frame's meter inside a widget frame. Each widget says what it shows; this class adds the
// bars, follows the language and the path count, and takes the values at every refresh of
// the diagnosis widgets.
#include "core/widgets/bargraph/BarGraph.h"
#include "gui/widgets/diagnosis/DiagnosisWidget.h"

#include <QPoint>

class CWidgetBarProfile : public CDiagnosisWidget
{
    Q_OBJECT
public:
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
    // The bar value of a meter value: no bar when the value cannot be shown (a missing value
    // is not a zero).
    static double BarValue(const CUSM& meter, int slot);
    // The unit label from a value's unit; a changed unit rescales.
    void UpdateUnitFromSlot(const CUSM& meter, int slot);

    void OnMeterTaken() override;
    void OnRefresh() override { Refresh(); }
    bool event(QEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void AddBars();

    sSetup m_setup;
    CBarGraph m_graph;
};
