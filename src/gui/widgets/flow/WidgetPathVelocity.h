#pragma once
// The velocity of each path; a path's bar is red while the path has failed.
#include "gui/widgets/flow/WidgetBarProfile.h"

class CWidgetPathVelocity : public CWidgetBarProfile
{
    Q_OBJECT
public:
    explicit CWidgetPathVelocity(QWidget* parent = nullptr);

protected:
    void UpdateValues(const CUSM& meter) override;
    QString ValueFormat(const CUSM& meter) const override;
};
