/*
 * Puts the waiting and the reference counting behind a completion record: each handle owns one
 * count, and dropping the last one frees a heap record.
 */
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
    // The flag is tested before sleeping, so a Set that came first is not missed.
    return m_cond.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return m_set; });
}

CMbRecordRef CMbRecordRef::New()
{
    return CMbRecordRef(new sMbResult);
}

CMbRecordRef CMbRecordRef::NewWithEvent()
{
    CMbRecordRef ref = New();
    ref->CreateEvent();
    return ref;
}

CMbRecordRef CMbRecordRef::Share(sMbResult* record)
{
    record->AddRef();
    return CMbRecordRef(record);
}

CMbRecordRef& CMbRecordRef::operator=(CMbRecordRef&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_record = std::exchange(other.m_record, nullptr);
    }
    return *this;
}

void CMbRecordRef::Reset()
{
    if (m_record)
        std::exchange(m_record, nullptr)->Release();
}

void sMbResult::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last reference.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1 && !m_embedded)
        delete this;
}
