#pragma once
// The turbulence of each path in per cent (0 to 100), with the turbulence limits.
#include "gui/widgets/flow/WidgetBarProfile.h"

class CWidgetTurbulence : public CWidgetBarProfile
{
    Q_OBJECT
public:
    explicit CWidgetTurbulence(QWidget* parent = nullptr);

protected:
    void UpdateValues(const CUSM& meter) override;
    QString ValueFormat(const CUSM& meter) const override;

private:
    void UpdateLimits(const CUSM& meter);
};
