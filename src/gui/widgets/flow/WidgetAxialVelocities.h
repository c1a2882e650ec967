#pragma once
// The axial velocity of each measuring plane.
#include "gui/widgets/flow/WidgetBarProfile.h"

class CWidgetAxialVelocities : public CWidgetBarProfile
{
    Q_OBJECT
public:
    explicit CWidgetAxialVelocities(QWidget* parent = nullptr);

protected:
    void UpdateValues(const CUSM& meter) override;
    QString ValueFormat(const CUSM& meter) const override;
};
