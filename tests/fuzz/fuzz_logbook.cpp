// Fuzzes the logbook decoders and the substitute-value read: an image of any contents and
// size gives rows bounded by what the image backs, never read past its end; a header of
// any count is read or refused. The read is checked apart from the decoding of a table (whose
// size the input gives), so a small input makes a quick run; the queue and the read are made
// once and serve every run.
#include "core/meter/modbus/MbResult.h"
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogRequestQueue.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/tables/logbook/LogbookRead.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {

// Serves every request from the fuzz data, register by register from the file offset.
class CDataQueue : public CLogRequestQueue
{
public:
    ~CDataQueue() override { CancelQueued(); }

    void Serve(const std::uint8_t* data, std::size_t size)
    {
        m_data = data;
        m_size = size;
    }

    void ReadFileRecord(int, int record, int length, sMbResult* completion, int cookie, std::uint8_t,
                        std::uint8_t) override
    {
        if (record < 0 || length < 1 || length > MB_RESULT_REGS || record >= 65536)
            std::abort(); // the read asked for what no frame can carry
        completion->AddRef();
        m_queued.push_back({record, length, cookie, completion});
    }
    void ReadFileRecords(int file, int first, int n, int length, sMbResult* const* completions, int cookie,
                         std::uint8_t unit, std::uint8_t trace) override
    {
        for (int i = 0; i < n; ++i)
            ReadFileRecord(file, first + i, length, completions[i], cookie, unit, trace);
    }
    void CancelQueued() override
    {
        for (const sRequest& r : m_queued)
            r.completion->Release();
        m_queued.clear();
    }

    // Serves the requests in order until the read ends or a bound of requests is reached.
    void Run(CLogbookRead& read)
    {
        for (int served = 0; served < 2000 && !m_queued.empty(); ++served) {
            const sRequest r = m_queued.front();
            m_queued.pop_front();
            for (int i = 0; i < r.length; ++i) {
                const std::size_t at = (2 * static_cast<std::size_t>(r.record + i)) % std::max<std::size_t>(m_size, 1);
                r.completion->data[i] = m_size < 2 ? 0 : static_cast<std::uint16_t>(m_data[at] | (m_data[(at + 1) % m_size] << 8));
            }
            r.completion->Release();
            if (read.OnDone(0, r.cookie) == CLogbookRead::EEvent::Finished)
                return;
        }
    }

private:
    struct sRequest
    {
        int record, length, cookie;
        sMbResult* completion;
    };
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::deque<sRequest> m_queued;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 5;
    const CLogBytes image(data + 1, static_cast<int>(size - 1));
    CLogTable table;
    switch (mode) {
    case 0:
        DecodeEventLog(image, nullptr, table);
        if (table.rows.size() > EVENTLOG_MAX_ENTRIES - 1)
            std::abort();
        break;
    case 1:
        DecodeParameterLog(image, nullptr, table);
        if (table.rows.size() > PARAMLOG_MAX_ENTRIES)
            std::abort();
        break;
    case 2: {
        SetArchiveColumns(nullptr, table);
        FillArchive(image, nullptr, table);
        if (table.rows.size() != static_cast<std::size_t>(image.Size() / ARCHIVE_RECORD_BYTES))
            std::abort();
        break;
    }
    case 3: {
        // The substitute values of a meter that sends these bytes, before and from 146.
        static CDataQueue queue;
        static CLogbookRead read(queue);
        queue.Serve(data + 1, size - 1);
        read.Start(LOG_KIND_SUBSTITUTES, 145 + data[0] / 5 % 4);
        queue.Run(read);
        const sSubstituteTable& got = read.Substitutes();
        if (got.boundaries.size() > static_cast<std::size_t>(SUBST_MAX_BOUNDARIES)
            || got.records.size() > static_cast<std::size_t>(SUBST_MAX_BOUNDARIES + 1) * SUBST_RECORD_REGS)
            std::abort();
        read.Stop();
        break;
    }
    default: {
        // A table of boundaries and records as the input gives them, decoded.
        sSubstituteTable substitutes;
        substitutes.openEnds = data[0] / 5 % 2;
        const int boundaries = std::min(image.Size() / 4, static_cast<int>(image.U16(0) % (SUBST_MAX_BOUNDARIES + 1)));
        for (int i = 0; i < boundaries; ++i)
            substitutes.boundaries.push_back(image.F32(2 + 4 * i));
        const CLogBytes records = image.Sub(2 + 4 * boundaries, image.Size());
        for (int at = 0; at + 1 < records.Size(); at += 2)
            substitutes.records.push_back(records.U16(at));
        DecodeSubstitutes(substitutes, table);
        if (table.rows.size() != static_cast<std::size_t>(substitutes.RangeCount()) * SUBST_PATHS)
            std::abort();
        break;
    }
    }
    return 0;
}
