#include "core/platform/AppEvent.h"
#include "core/platform/ThreadHandOver.h"

CAppEvent::CAppEvent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
    : QEvent(static_cast<QEvent::Type>(message)), m_wParam(wParam), m_lParam(lParam)
{
}

unsigned CAppEvent::MessageOf(const QEvent* event)
{
    // A program message may come from a worker thread (see CPostTarget::Post).
    MarkTakenOver(event);
    const unsigned type = static_cast<unsigned>(event->type());
    return (type >= WM_APP && type <= WM_APP_LAST && dynamic_cast<const CAppEvent*>(event)) ? type : 0;
}
