#include "core/meter/modbus/MbResult.h"

#include <chrono>

void CMbEvent::Set()
{
    {
        std::lock_guard guard(m_lock);
        m_set = true;
    }
    m_cond.notify_all();
}

bool CMbEvent::Wait(int timeoutMs)
{
    std::unique_lock guard(m_lock);
    return m_cond.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return m_set; });
}

void sMbResult::Release()
{
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1 && !m_embedded)
        delete this;
}
