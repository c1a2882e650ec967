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

// Installed on the owner, a child of the dialog: it goes with the dialog, and the owner
// then stops calling it.
class CAppMessageForwarder : public QObject
{
public:
    explicit CAppMessageForwarder(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (const unsigned message = CAppEvent::MessageOf(e)) {
            const auto* app = static_cast<const CAppEvent*>(e);
            SendAppMessage(m_dialog, message, app->wParam(), app->lParam());
        }
        return false;
    }

private:
    QWidget* m_dialog;
};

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

void ForwardAppMessages(QWidget* owner, QWidget* dialog)
{
    if (owner)
        owner->installEventFilter(new CAppMessageForwarder(dialog));
}
