#include "gui/ui/widgets/AppMessage.h"

#include <QCoreApplication>

bool SetAppMessageResult(QEvent* event, std::intptr_t result)
{
    auto* query = dynamic_cast<CAppQueryEvent*>(event);
    if (!query)
        return false;
    query->SetResult(result);
    return true;
}

std::intptr_t SendAppMessage(QObject* receiver, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!receiver)
        return 0;
    CAppQueryEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result();
}
