#pragma once
// The completion record of one queued request, shared by the requester and the worker and
// freed by whoever drops the last reference.
#include "core/meter/modbus/ModbusLimits.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

// A manual event the worker sets when a request completes; a requester may wait on it.
class CMbEvent
{
public:
    void Set();
    // Waits up to timeoutMs for the event; true when it was set.
    bool Wait(int timeoutMs);

private:
    std::mutex m_lock;
    std::condition_variable m_cond;
    bool m_set = false;
};

struct sMbResult
{
    sMbResult() = default;
    sMbResult(const sMbResult&) = delete;
    sMbResult& operator=(const sMbResult&) = delete;

    std::uint16_t data[MB_RESULT_REGS] = {};
    std::atomic<int> result{0};
    std::unique_ptr<CMbEvent> event;  // created (before queueing) by a requester that waits
    std::atomic<int> references{1};

    void CreateEvent() { event = std::make_unique<CMbEvent>(); }
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    // One reference less; the last one frees a heap record. The master's own probe record
    // is never freed this way.
    void Release();

private:
    friend class CModbusMaster;
    bool m_embedded = false;
};
