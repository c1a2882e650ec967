#include "gui/ui/widgets/WheelSteps.h"

#include <QWheelEvent>

int CWheelSteps::Add(const QWheelEvent* e) { return Add(e->angleDelta().y()); }

int CWheelSteps::Add(int dy)
{
    if (dy == 0)
        return 0;
    // A turn of the wheel starts afresh: what the other direction left does not count.
    if ((m_rest > 0 && dy < 0) || (m_rest < 0 && dy > 0))
        m_rest = 0;
    m_rest += dy;
    const int steps = m_rest / kNotch;
    m_rest -= steps * kNotch;
    return steps;
}
