#pragma once
// Reads the raw ultrasonic signal record of one path of a meter on a thread of its own:
// selects the path through the value RawDataSelect, waits until the meter has prepared
// the record and reads it with file-record requests into the caller's buffer, posting
// WM_APP_RAWDATA_PROGRESS and WM_APP_RAWDATA_DONE to the requesting window.
#include "core/meter/modbus/MbRawPathSelect.h"
#include "core/meter/modbus/MbResult.h"
#include "core/platform/AppEvent.h"
#include "core/platform/PostTarget.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class CValuesMeter;

// The write that selects the path's record: the path into the register of the catalogue's
// RawDataSelect for the meter; none when the catalogue lacks it or the path is none.
std::optional<CMbRawPathSelect> RawPathSelect(const CValuesMeter* meter, int path);

// WM_APP_RAWDATA_DONE: the outcome (wParam), the cookie (lParam) and, for a failed read,
// what failed and why in the program's language, taken when the read failed: the reader
// goes on with the next request before the window hears of this one.
class CRawDoneEvent : public CAppEvent
{
public:
    CRawDoneEvent(std::uintptr_t outcome, std::intptr_t cookie, const QString& failure)
        : CAppEvent(WM_APP_RAWDATA_DONE, outcome, cookie), m_failure(failure)
    {
    }
    const QString& Failure() const { return m_failure; }

private:
    QString m_failure;
};

class CRawReader
{
public:
    struct sRawRequest
    {
        int path = 0;               // 0..7
        PostHandle window = 0;      // receives progress and completion
        void* buffer = nullptr;     // the caller's record buffer; null once cancelled
        int length = 0;             // bytes; length / 2 registers are read
        int cookie = 0;             // lParam of the messages
        // Taken on the user-interface thread when the request is queued: the reader thread
        // never reads the meter's name or catalogue, which that thread may change meanwhile.
        std::optional<CMbRawPathSelect> select; // none when RawDataSelect is not in the catalogue
        QString meterName;          // source of the request's log lines
    };

    enum { STATE_IDLE = -1, STATE_FAILED = -2, STATE_START = 0, STATE_SELECTING = 1,
           STATE_WAITING = 2, STATE_READING = 3 };
    // wParam of WM_APP_RAWDATA_DONE.
    enum { RAW_DONE_OK = 0, RAW_DONE_FAILED = 1, RAW_DONE_CANCELLED = 2 };

    explicit CRawReader(CValuesMeter* meter);
    virtual ~CRawReader();
    CRawReader(const CRawReader&) = delete;
    CRawReader& operator=(const CRawReader&) = delete;

    void QueueRequest(int path, void* buffer, int length, PostHandle window, int cookie);
    // Drops the window's queued requests; a running one of the window is cancelled, and
    // from the return on the reader no longer touches its buffer.
    void CancelRequests(PostHandle window);
    // Ends the thread and waits for it.
    void Stop();

    // The outcome of the last request, as the communication log has it.
    QString GetStatus() const;

    // The pause between retries of the selection (ms); tests shorten it.
    static void SetRetryPauseMs(int ms);

private:
    void Run();
    void OnRecordCompleted();
    void Step(bool ok, const std::uint16_t* data);
    void RequestChunk(QString& status);
    void Finish(const QString& status);
    // Ends the request as failed: status for the log, the user's sentence with the path's
    // number first, the link's reason after a dash where the last request failed on the link.
    void Fail(QString& status, const QString& logText, const QString& sentence);
    void WriteSelect();
    void ReadSelect();
    // A new completion record for the next Modbus request, held as the one in flight.
    sMbResult* NewRecord();
    void Pause();
    void PostProgress();
    void Post(unsigned message, std::uintptr_t wParam);
    void PostDone(std::uintptr_t outcome, const QString& failure);

    std::thread m_thread;
    CValuesMeter* m_meter;
    QString m_status;                     // under m_lock
    std::deque<std::unique_ptr<sRawRequest>> m_queue; // oldest first, under m_lock
    mutable std::mutex m_lock;
    std::condition_variable m_wake;       // the request event
    bool m_signalled = false;
    std::condition_variable m_cancelled;
    PostHandle m_cancelWindow = 0;        // under m_lock
    bool m_stop = false;                  // under m_lock
    std::unique_ptr<sRawRequest> m_current; // set and cleared under m_lock
    int m_state = STATE_IDLE;             // reader thread only from here on
    std::int64_t m_phaseStart = 0;
    int m_registersRead = 0;
    int m_retryCount = 0;
    int m_chunkLength = 0;
    int m_linkCode = 0;                   // the last failed record's completion code, 0 for none
    QString m_failure;                    // the failed request's sentence for the user
    CMbRecordRef m_record;                // the Modbus request in flight, if any
};
