#pragma once
// The swirl angle of each measuring plane, with the swirl limits; all 0 below the low-flow cut-off.
#include "gui/widgets/flow/WidgetBarProfile.h"

class CWidgetSwirlAngle : public CWidgetBarProfile
{
    Q_OBJECT
public:
    explicit CWidgetSwirlAngle(QWidget* parent = nullptr);

protected:
    void UpdateValues(const CUSM& meter) override;
    QString ValueFormat(const CUSM& meter) const override;

private:
    void UpdateLimits(const CUSM& meter);
};
