#pragma once
// The cross-flow velocity of each measuring plane.
#include "gui/widgets/flow/WidgetBarProfile.h"

class CWidgetTangentialVelocities : public CWidgetBarProfile
{
    Q_OBJECT
public:
    explicit CWidgetTangentialVelocities(QWidget* parent = nullptr);

protected:
    void UpdateValues(const CUSM& meter) override;
    QString ValueFormat(const CUSM& meter) const override;
};
