#pragma once
// The completion record of one queued request, shared by the requester and the worker and
// freed by whoever drops the last reference.
#include "core/meter/modbus/ModbusLimits.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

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
    // The completion code behind a failed result (MB_DONE_*, or a refused read's function
    // code × 256 + its third byte): why the link failed it.
    std::atomic<int> code{0};
    // Set by the worker once the request went out on the link: a write that then failed
    // may still have been taken by the meter. Never set for one failed before sending.
    std::atomic<bool> sent{false};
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

// One reference to a completion record, given back when the handle goes: a new record
// with the requester's reference (New, NewWithEvent), or one more reference on a record
// (Share). Requesters, the request queue and the raw-signal reader hold records this way.
class CMbRecordRef
{
public:
    CMbRecordRef() = default;
    static CMbRecordRef New();
    // A new record with an event the requester can wait on.
    static CMbRecordRef NewWithEvent();
    static CMbRecordRef Share(sMbResult* record);
    ~CMbRecordRef() { Reset(); }
    CMbRecordRef(CMbRecordRef&& other) noexcept : m_record(std::exchange(other.m_record, nullptr)) {}
    CMbRecordRef& operator=(CMbRecordRef&& other) noexcept;
    CMbRecordRef(const CMbRecordRef&) = delete;
    CMbRecordRef& operator=(const CMbRecordRef&) = delete;

    sMbResult* get() const { return m_record; }
    sMbResult* operator->() const { return m_record; }
    explicit operator bool() const { return m_record != nullptr; }
    // Gives the reference back now.
    void Reset();

private:
    explicit CMbRecordRef(sMbResult* record) : m_record(record) {}
    sMbResult* m_record = nullptr;
};
