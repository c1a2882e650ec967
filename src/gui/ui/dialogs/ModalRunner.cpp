#include "gui/ui/dialogs/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <vector>

namespace {

ModalResponder g_responder;
// The dialogs that wait, in the order they were opened; one deleted meanwhile is null.
std::vector<QPointer<QWidget>> g_waiting;

} // namespace

ModalResponder SetModalResponder(ModalResponder responder)
{
    std::swap(g_responder, responder);
    return responder;
}

int RunModal(QDialog& dialog)
{
    const CModalWait wait(&dialog);
    if (g_responder)
        return g_responder(dialog);
    return dialog.exec();
}

CModalWait::CModalWait(QWidget* dialog) : m_depth(g_waiting.size())
{
    g_waiting.emplace_back(dialog);
}

CModalWait::~CModalWait()
{
    // Waits nest as the calls that run them: the ones after this one have ended.
    g_waiting.resize(m_depth);
}

QList<QWidget*> WaitingDialogs()
{
    QList<QWidget*> waiting;
    for (const QPointer<QWidget>& dialog : g_waiting) {
        if (dialog)
            waiting << dialog.data();
    }
    // A dialog run by its own exec (a file dialog, a print dialog) is a modal window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isModal() && !waiting.contains(window))
            waiting << window;
    }
    return waiting;
}
