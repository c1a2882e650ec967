#pragma once
// Reading one of the meter's logbooks with one-shot function-code-20 requests, apart from
// any window. The event and parameter logs and the substitute values are read block by
// block, one request in flight, and start again from the beginning after any failure; an
// archive reads its header, then every record at once, and gives up after five failures.
// Every request carries a fresh cookie, so a completion of an earlier read or attempt is
// ignored.
#include "core/tables/logbook/LogBytes.h"
#include "core/tables/logbook/LogDecoders.h"

#include <cstdint>
#include <vector>

class CLogRequestQueue;
struct sMbResult;

class CLogbookRead
{
public:
    enum class EEvent {
        Ignored,   // the completion belongs to no running read
        Progress,  // the read went on; Progress() tells how far
        Restarted, // a failure: the read starts again, the rows go
        Finished,  // the image is complete
        GaveUp,    // the archive failed too often; nothing more is read
    };

    explicit CLogbookRead(CLogRequestQueue& queue);
    ~CLogbookRead();
    CLogbookRead(const CLogbookRead&) = delete;
    CLogbookRead& operator=(const CLogbookRead&) = delete;

    // Starts reading a kind of the meter (1, 2, 4 to 7); versionNumber chooses the layout
    // of the substitute values. Any earlier read ends.
    void Start(int kind, int versionNumber);
    // Ends the read: nothing more is queued, the waiting requests are dropped.
    void Stop();
    // A completion (wParam 0 success); queues what comes next.
    EEvent OnDone(std::uintptr_t wParam, std::intptr_t cookie);

    bool IsRunning() const { return m_running; }
    int Kind() const { return m_kind; }
    int Progress() const { return m_progress; }
    int Failures() const { return m_failures; }

    // What was read, once finished.
    CLogBytes Image() const { return CLogBytes(m_image); }       // parameter and event log
    const sSubstituteTable& Substitutes() const { return m_substitutes; }
    CLogBytes ArchiveRecords() const { return CLogBytes(m_archive); }

private:
    enum class EStage { Blocks, SubstHeader, SubstBoundaries, SubstRecords, ArchiveHeader, ArchiveRecords };

    int NewCookie();
    void Begin();
    void QueueBlock();
    EEvent BlockDone();
    EEvent StretchDone();
    EEvent Fail();
    void QueueArchiveHeader();
    EEvent QueueArchiveRecords();
    EEvent ArchiveRecordDone();
    void ReleaseRecords();

    CLogRequestQueue& m_queue;
    int m_kind = -1;
    int m_version = -1;
    bool m_running = false;
    int m_cookie = 0;
    int m_progress = -1;
    int m_failures = 0;
    EStage m_stage = EStage::Blocks;

    // Block reads: the file image in registers and the stretch being read.
    sMbResult* m_block = nullptr;
    std::vector<std::uint16_t> m_image;
    int m_file = 0;
    int m_position = 0;   // next register of the file to read
    int m_stretchEnd = 0; // register after the stretch
    int m_length = 0;     // registers of the request in flight
    int m_total = 0;      // registers of the whole file (progress)
    sSubstituteTable m_substitutes;

    // Archives: the header, one completion record per record, the records in order.
    std::uint16_t m_header[5] = {};
    std::vector<sMbResult*> m_records;
    int m_received = 0;
    std::vector<std::uint16_t> m_archive;
};
