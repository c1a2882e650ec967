#include "gui/ui/widgets/FrameHost.h"

#include <QWidget>

CFrameHost* FindFrameHost(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (auto* host = dynamic_cast<CFrameHost*>(const_cast<QWidget*>(w)))
            return host;
    }
    return nullptr;
}

QWidget* GetFrameWindow(const QWidget* window)
{
    return dynamic_cast<QWidget*>(FindFrameHost(window));
}

CUSM* GetFrameUsm(const QWidget* window, bool explicitSelection)
{
    const CFrameHost* host = FindFrameHost(window);
    if (!host)
        return nullptr;
    return explicitSelection ? host->GetFrameSelection() : host->GetFrameCurrentUsm();
}

QWidget* GetFrameForm(const QWidget* window)
{
    const CFrameHost* host = FindFrameHost(window);
    return host ? host->GetFrameFormWindow() : nullptr;
}

CUSM* GetFormUsm(const QWidget* window)
{
    const CFrameHost* host = FindFrameHost(window);
    return host ? host->GetFrameFormUsm() : nullptr;
}

bool IsFormReplayingOnDashboard(const QWidget* window)
{
    const CFrameHost* host = FindFrameHost(window);
    return host && host->IsFrameReplayingOnDashboard();
}
