/*
 * Fetches raw records from the meter on a thread of its own, one request at a time. QueueRequest
 * adds to the queue, Run takes a request and Step drives it: write the path selection, poll until
 * it reads back 0, then read the data in chunks. Each call to the master gets a new result record;
 * Run waits for its event, and OnRecordCompleted feeds the outcome to the next Step. Finish stores
 * the status and posts the end to the window. m_lock guards what other threads touch: the queue,
 * the flags, the status and the buffer of the current request.
 */
#include "core/meter/raw/RawReader.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/ModbusReply.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/platform/ThreadSignalStack.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

namespace {

constexpr int SELECT_TIMEOUT_S = 5;
constexpr int READY_TIMEOUT_S = 3;
constexpr int DATA_TIMEOUT_S = 3;
constexpr int DATA_RETRIES = 3;          // failed chunks tolerated beyond the time-out
constexpr int CHUNK_REGS = 100;
constexpr int RAW_FILE = 0;
constexpr int CANCEL_STEP_MS = 100;
constexpr int CANCEL_STEPS = 21;
constexpr int RECORD_WAIT_MS = 20;       // how often a wait for the master looks at the stop flag
const QString SELECT_MACRO = QStringLiteral("RawDataSelect");

std::atomic<int>& RetryPauseMs()
{
    // Atomic, because the pause may be set while a reader thread loads it.
    static std::atomic<int> ms{200};
    return ms;
}

} // namespace

std::optional<CMbRawPathSelect> RawPathSelect(const CValuesMeter* meter, int path)
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    const Cusewert* select = catalogue ? catalogue->FindByMacro(meter, SELECT_MACRO) : nullptr;
    // No value is returned without a catalogue, without an entry for this meter or for a path out
    // of range; Step turns that into a failed request.
    if (!select || path < 0 || path >= CMbRawPathSelect::MB_RAW_PATHS)
        return std::nullopt;
    return CMbRawPathSelect(select->GetRegister(meter), path);
}

void CRawReader::SetRetryPauseMs(int ms)
{
    RetryPauseMs() = ms;
}

CRawReader::CRawReader(CValuesMeter* meter) : m_meter(meter)
{
    // Started in the body, when the members are already initialized, since Run uses them from its
    // first line.
    m_thread = std::thread(&CRawReader::Run, this);
}

CRawReader::~CRawReader()
{
    // The thread must have ended before the members it uses are destroyed.
    Stop();
}

void CRawReader::QueueRequest(int path, void* buffer, int length, PostHandle window, int cookie)
{
    // The selection and the meter's name are looked up here, on the caller's thread, and travel
    // with the request. A missing selection is queued all the same, so the window still gets its
    // done event.
    auto request = std::make_unique<sRawRequest>(sRawRequest{path, window, buffer, std::max(length, 0), cookie,
                                                             RawPathSelect(m_meter, path), m_meter->GetName()});
    {
        std::lock_guard guard(m_lock);
        m_queue.push_back(std::move(request));
        // The flag is set under the lock, so a wake-up sent while the reader is busy is still seen
        // at its next wait.
        m_signalled = true;
    }
    m_wake.notify_all();
}

void CRawReader::CancelRequests(PostHandle window)
{
    std::unique_lock guard(m_lock);
    // Requests that have not started are dropped without a done event; only the running one is
    // answered.
    std::erase_if(m_queue, [window](const std::unique_ptr<sRawRequest>& request) { return request->window == window; });
    if (!m_current || m_current->window != window)
        return;
    // The caller frees its buffer after this returns, whether or not the reader has
    // noticed the cancel by then: the buffer is let go at once.
    m_current->buffer = nullptr;
    m_cancelWindow = window;
    // Waits about 2.1 s at most for the reader to let the request go. Each round tests the state
    // again, because a wake-up may be spurious or the request may have ended in the normal way.
    for (int step = 0; step < CANCEL_STEPS; ++step) {
        if (m_cancelWindow != window || !m_current || m_current->window != window)
            break;
        m_cancelled.wait_for(guard, std::chrono::milliseconds(CANCEL_STEP_MS));
    }
    // Cleared even after a time-out, or the next request of this window would be cancelled too.
    m_cancelWindow = 0;
}

void CRawReader::Stop()
{
    {
        std::lock_guard guard(m_lock);
        // Set under the lock, so that a reader about to wait cannot miss both the flag and the
        // notification.
        m_stop = true;
    }
    m_wake.notify_all();
    // A thread cannot join itself, and a second Stop finds nothing left to join.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

QString CRawReader::GetStatus() const
{
    std::lock_guard guard(m_lock);
    return m_status;
}

void CRawReader::Run()
{
    const CThreadSignalStack signalStack;
    for (;;) {
        bool completed = false;
        if (m_record) {
            // An open call is waited for in steps of 20 ms, because notifying m_wake does not end
            // a wait on the event; the stop flag is looked at after each step.
            completed = m_record->event->Wait(RECORD_WAIT_MS);
            std::lock_guard guard(m_lock);
            if (m_stop)
                return;
        } else {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_signalled || m_stop; });
            m_signalled = false;
            if (m_stop)
                return;
        }
        if (completed)
            OnRecordCompleted();
        // The next request starts only when the current one has ended and no call is open. One
        // that ended just above makes room for the next in the same pass.
        if (m_state != STATE_IDLE || m_record)
            continue;
        {
            std::lock_guard guard(m_lock);
            if (m_queue.empty())
                continue;
            // Only this thread sets or clears m_current, so Step reads it without the lock. The
            // buffer is the exception: CancelRequests may clear it at any time, so it is used
            // under the lock.
            m_current = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_state = STATE_START;
        Step(true, nullptr);
    }
}

void CRawReader::OnRecordCompleted()
{
    // Held locally, as Step still reads its data while m_record may already take the record of the
    // next call.
    const CMbRecordRef record = std::move(m_record);
    bool cancelled = false;
    {
        std::lock_guard guard(m_lock);
        // A cancel is noticed between two calls, before the result is used.
        if (m_cancelWindow != 0 && m_current && m_current->window == m_cancelWindow) {
            cancelled = true;
            m_state = STATE_IDLE;
            // Posted before the reset, since the window and the cookie come from m_current.
            PostDone(RAW_DONE_CANCELLED, {});
            m_current.reset();
            m_cancelWindow = 0;
        }
    }
    if (cancelled) {
        m_cancelled.notify_all();
        return;
    }
    const bool ok = record->result.load() == 0;
    // Kept for Fail, which adds the reason of the link to its sentence; a good reply clears the
    // reason of an earlier failure.
    m_linkCode = ok ? 0 : record->code.load();
    Step(ok, record->data);
}

void CRawReader::Step(bool ok, const std::uint16_t* data)
{
    QString status;
    // Taken before the switch, so it measures the phase that the reply belongs to, even if a new
    // phase starts below.
    const std::int64_t elapsed = Clock::NowSecs() - m_phaseStart;
    switch (m_state) {
    case STATE_START: {
        m_phaseStart = Clock::NowSecs();
        m_state = STATE_SELECTING;
        m_registersRead = 0;
        m_linkCode = 0;
        PostProgress();
        if (!m_current->select) {
            const QString missing = Sprintf(LoadLangString(IDS_MACRO_NOT_FOUND), SELECT_MACRO);
            QueueUserMessageText(m_current->meterName, missing);
            Fail(status, missing, Sprintf(LoadLangString(IDS_RAW_PATH_NOT_READ), m_current->path + 1, missing));
            break;
        }
        WriteSelect();
        break;
    }
    case STATE_SELECTING:
        if (ok) {
            m_state = STATE_WAITING;
            m_phaseStart = Clock::NowSecs();
            ReadSelect();
        } else if (elapsed < SELECT_TIMEOUT_S) {
            Pause();
            WriteSelect();
        } else {
            Fail(status, QStringLiteral("write RawDataSelect: timeout"),
                 Sprintf(LoadLangString(IDS_RAW_PATH_NOT_SELECTED), m_current->path + 1));
        }
        break;
    case STATE_WAITING:
        // The data is looked at only after a good reply. A failed read and a value other than 0
        // are treated alike: both are asked again until 3 s have passed.
        if (ok && data[0] == 0) {
            m_registersRead = 0;
            {
                std::lock_guard guard(m_lock);
                if (m_current->buffer)
                    std::memset(m_current->buffer, 0, static_cast<size_t>(m_current->length));
            }
            m_phaseStart = Clock::NowSecs();
            m_retryCount = 0;
            m_state = STATE_READING;
            RequestChunk(status);
        } else if (elapsed >= READY_TIMEOUT_S) {
            Fail(status, QStringLiteral("read RawDataSelect wait for 0: timeout"),
                 Sprintf(LoadLangString(IDS_RAW_PATH_NOT_READY), m_current->path + 1, READY_TIMEOUT_S));
        } else {
            Pause();
            ReadSelect();
        }
        break;
    case STATE_READING:
        if (ok) {
            {
                std::lock_guard guard(m_lock);
                if (m_current->buffer) {
                    // The record is little-endian, register by register.
                    auto* out = static_cast<std::uint8_t*>(m_current->buffer) + 2 * m_registersRead;
                    for (int i = 0; i < m_chunkLength; ++i) {
                        out[2 * i] = static_cast<std::uint8_t>(data[i] & 0xFF);
                        out[2 * i + 1] = static_cast<std::uint8_t>(data[i] >> 8);
                    }
                }
            }
            m_registersRead += m_chunkLength;
            RequestChunk(status);
        } else if (++m_retryCount > DATA_RETRIES && elapsed >= DATA_TIMEOUT_S) {
            Fail(status, Sprintf(u"read data: path=%d offset=%d timeout", m_current->path + 1, m_registersRead),
                 Sprintf(LoadLangString(IDS_RAW_PATH_DATA_STOPPED), m_current->path + 1, m_registersRead,
                         m_current->length / 2));
        } else {
            RequestChunk(status);
        }
        break;
    default:
        break;
    }
    // Runs after every step, but ends the request only in the idle or failed state; in between it
    // just stores an empty status.
    Finish(status);
}

void CRawReader::RequestChunk(QString& status)
{
    PostProgress();
    const int remaining = m_current->length / 2 - m_registersRead;
    // The length is in bytes, a register holds two; the last byte of an odd length is not read.
    if (remaining <= 0) {
        status = Sprintf(u"read data path=%d ready", m_current->path + 1);
        // Idle with m_current still set is how Finish recognizes success.
        m_state = STATE_IDLE;
        return;
    }
    // A length of 6584 bytes is 3292 registers: 32 chunks of 100 and a last one of 92.
    m_chunkLength = std::min(remaining, CHUNK_REGS);
    m_meter->GetMaster()->QueueReadFileRecord(RAW_FILE, m_registersRead, m_chunkLength, NewRecord(), 0, 0, 0, 0);
}

void CRawReader::Fail(QString& status, const QString& logText, const QString& sentence)
{
    status = logText;
    // The code is 0 when the meter answered but never became ready, and then the sentence stands
    // alone.
    m_failure = m_linkCode != 0 ? Sprintf(u"%s – %s", sentence, MbFailureText(m_linkCode)) : sentence;
    m_state = STATE_FAILED;
}

void CRawReader::Finish(const QString& status)
{
    {
        // The status first: a window told of the end asks for it at once.
        std::lock_guard guard(m_lock);
        m_status = status;
    }
    if ((m_state == STATE_IDLE || m_state == STATE_FAILED) && m_current) {
        const bool failed = m_state == STATE_FAILED;
        if (failed)
            CommLogText(m_current->meterName, status);
        // Must come before the reset below, as it reads the window and the cookie.
        PostDone(failed ? RAW_DONE_FAILED : RAW_DONE_OK, failed ? m_failure : QString());
        m_failure.clear();
        {
            std::lock_guard guard(m_lock);
            m_current.reset();
        }
        // A CancelRequests that waits for this request can return now instead of at its next step.
        m_cancelled.notify_all();
        m_state = STATE_IDLE;
    }
}

void CRawReader::WriteSelect()
{
    m_meter->GetMaster()->QueueRawPathSelect(*m_current->select, NewRecord());
}

void CRawReader::ReadSelect()
{
    m_meter->GetMaster()->QueueReadRegisters(m_current->select->Register(), 1, NewRecord(), 0, 0);
}

sMbResult* CRawReader::NewRecord()
{
    // The new record replaces the last one, and its event is what Run waits on next.
    m_record = CMbRecordRef::NewWithEvent();
    return m_record.get();
}

void CRawReader::Pause()
{
    std::unique_lock guard(m_lock);
    // Only a stop ends the pause early; a new request wakes the thread, but the condition sends it
    // back to wait.
    m_wake.wait_for(guard, std::chrono::milliseconds(RetryPauseMs().load()), [this] { return m_stop; });
}

void CRawReader::PostProgress()
{
    // Registers times 2 are bytes, times 100 per cent: 1646 registers of 6584 bytes give 50. A
    // length of 0 would divide by zero.
    const int percent = m_current->length > 0 ? m_registersRead * 200 / m_current->length : 0;
    Post(WM_APP_RAWDATA_PROGRESS, static_cast<std::uintptr_t>(percent));
}

void CRawReader::PostDone(std::uintptr_t outcome, const QString& failure)
{
    CPostTarget::Post(m_current->window, new CRawDoneEvent(outcome, m_current->cookie, failure));
}

void CRawReader::Post(unsigned message, std::uintptr_t wParam)
{
    CPostTarget::Post(m_current->window, new CAppEvent(message, wParam, m_current->cookie));
}
