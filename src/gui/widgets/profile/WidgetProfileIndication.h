#pragma once
// The dashboard's diagram of the flow profile: profile factor across, symmetry up, the
// nominal point with its warning and alarm lines, a line to the measured point, and the
// two measured values beside it, coloured by their limits.
#include "core/platform/Colour.h"
#include "core/widgets/profile/ProfileDiagram.h"
#include "gui/widgets/diagnosis/DiagnosisWidget.h"

#include <QString>

class CWidgetProfileIndication : public CDiagnosisWidget
{
    Q_OBJECT
public:
    explicit CWidgetProfileIndication(QWidget* parent = nullptr);

    // What one paint shows; building it grows the axis ranges as the paint does.
    struct sView
    {
        sProfileBounds pf, sym;
        sProfilePoint point;
        bool pointShown = false;
        sProfileRanges ranges;
        QString symmetryText, profileFactorText; // empty without data
        COLORREF symmetryColour = 0, profileFactorColour = 0;
    };
    sView BuildView();

protected:
    void OnMeterTaken() override { m_resetRanges = true; }
    void paintEvent(QPaintEvent* e) override;

private:
    sProfileRanges m_ranges;
    bool m_resetRanges = true;
};
