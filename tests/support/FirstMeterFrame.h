#pragma once
// A window standing in for a main frame whose current meter is the site's first meter, for
// lists and screens tested without the main window.
#include "core/app/AppCore.h"
#include "gui/ui/widgets/FrameHost.h"

#include <QWidget>

class CFirstMeterFrame : public QWidget, public CFrameHost
{
public:
    using QWidget::QWidget;

    CUSM* GetFrameSelection() const override { return nullptr; }
    CUSM* GetFrameCurrentUsm() const override
    {
        return AppCore() && !AppCore()->GetMeters().empty() ? AppCore()->GetMeters().front() : nullptr;
    }
    QWidget* GetFrameFormWindow() const override { return nullptr; }
    CUSM* GetFrameFormUsm() const override { return GetFrameCurrentUsm(); }
    bool IsFrameReplayingOnDashboard() const override { return false; }
};
