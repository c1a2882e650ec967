#include "gui/ui/widgets/AppMessage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

void CollectDescendants(QWidget* parent, std::vector<QPointer<QWidget>>& out)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        out.emplace_back(child);
        CollectDescendants(child, out);
    }
}

} // namespace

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

void SendMessageToDescendants(QWidget* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!window)
        return;
    // A snapshot: a receiver may create or destroy windows while the message travels.
    std::vector<QPointer<QWidget>> descendants;
    CollectDescendants(window, descendants);
    for (const QPointer<QWidget>& child : descendants) {
        if (child) {
            CAppQueryEvent event(message, wParam, lParam);
            QCoreApplication::sendEvent(child, &event);
        }
    }
}
