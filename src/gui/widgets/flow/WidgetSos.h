#pragma once
// The deviation of each path's speed of sound from the mean, in per cent, with the SoS limits.
#include "gui/widgets/flow/WidgetBarProfile.h"

class CWidgetSos : public CWidgetBarProfile
{
    Q_OBJECT
public:
    explicit CWidgetSos(QWidget* parent = nullptr);

protected:
    void UpdateValues(const CUSM& meter) override;
    QString ValueFormat(const CUSM& meter) const override;
    void ApplyLanguage() override;

private:
    void UpdateLimits(const CUSM& meter);
};
