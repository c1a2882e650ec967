// Reading the logbooks request by request against a queue that plays the master: request
// counts and records of every kind, cookies, restarts, the archive's retries and hostile
// headers.
#include "LogbookTestSupport.h"
#include "core/meter/modbus/MbResult.h"
#include "core/tables/logbook/LogRequestQueue.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/tables/logbook/LogbookRead.h"

#include <cstring>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

// One recorded read. The completion may be used only while the request holds its reference; the
// copies in all keep the bare pointer without one, so tests read just their numbers.
struct sRequest
{
    int file, record, length, cookie, unit, trace;
    sMbResult* completion;
};

// Serves requests in order like the master's worker: the content of a register is given
// by a function of file and register (record files: of record and register).
class CFakeQueue : public CLogRequestQueue
{
public:
    // Requests still waiting at the end of a test hold a reference each, which is given back here.
    ~CFakeQueue() override { CancelQueued(); }

    void ReadFileRecord(int file, int record, int length, sMbResult* completion, int cookie, std::uint8_t unit,
                        std::uint8_t trace) override
    {
        // The queue takes a reference of its own, released once by either Serve or CancelQueued. A
        // test that removes a request by hand has to release it itself.
        completion->AddRef();
        queued.push_back({file, record, length, cookie, unit, trace, completion});
        all.push_back(queued.back());
    }
    void ReadFileRecords(int file, int first, int n, int length, sMbResult* const* completions, int cookie,
                         std::uint8_t unit, std::uint8_t trace) override
    {
        // Each record becomes a request of its own, all under one cookie, so a test can let a
        // single record fail.
        for (int i = 0; i < n; ++i)
            ReadFileRecord(file, first + i, length, completions[i], cookie, unit, trace);
    }
    // Dropped requests report nothing to the reader: no OnDone follows for them.
    void CancelQueued() override
    {
        ++cancels;
        for (const sRequest& r : queued)
            r.completion->Release();
        queued.clear();
    }

    // Serves the oldest request: fills its data and hands the completion to the reader.
    CLogbookRead::EEvent Serve(CLogbookRead& read, bool ok = true)
    {
        // The request is copied and removed before OnDone, because the reader may queue new
        // requests or cancel the waiting ones from inside that call.
        const sRequest r = queued.front();
        queued.pop_front();
        if (ok)
            for (int i = 0; i < r.length; ++i)
                r.completion->data[i] = content(r.file, r.record, i);
        // The queue's reference goes before the reader is told, so the reader has to hold its own
        // to get at the data in OnDone.
        r.completion->Release();
        return read.OnDone(ok ? 0 : 1, r.cookie);
    }
    // Serves until the queue is empty; returns the last event.
    CLogbookRead::EEvent ServeAll(CLogbookRead& read)
    {
        CLogbookRead::EEvent last = CLogbookRead::EEvent::Ignored;
        while (!queued.empty())
            last = Serve(read);
        return last;
    }

    // The file number sits in the top four bits and the register address below, so a block stored
    // in the wrong place or read from the wrong file shows: file 2, register 100 gives 8192 + 100
    // = 8292.
    std::function<std::uint16_t(int file, int record, int index)> content = [](int file, int record, int index) {
        return static_cast<std::uint16_t>((file << 12) ^ (record + index));
    };
    std::deque<sRequest> queued;
    std::vector<sRequest> all;
    int cancels = 0;
};

std::vector<std::pair<int, int>> Blocks(const std::vector<sRequest>& requests)
{
    std::vector<std::pair<int, int>> blocks;
    for (const sRequest& r : requests)
        blocks.emplace_back(r.record, r.length);
    return blocks;
}

// lastOffset and lastLength describe the final, shorter block; their sum is the log's size in
// registers, 4004 for the event log.
struct sBlockCase
{
    const char* what;
    int kind, version, file, requests, lastOffset, lastLength;
};

TEST(LogbookRead, BlockReadsOfEveryLog)
{
    const sBlockCase cases[] = {
        {"event log: 40 x 100 + 4", LOG_KIND_EVENTS, 150, 2, 41, 4000, 4},
        {"parameter log: 48 x 100 + 2", LOG_KIND_PARAMETERS, 150, 1, 49, 4800, 2},
        {"substitutes before 146: 37 x 100 + 68", LOG_KIND_SUBSTITUTES, 145, 3, 38, 3700, 68},
    };
    for (const sBlockCase& c : cases) {
        CFakeQueue queue;
        CLogbookRead read(queue);
        read.Start(c.kind, c.version);
        std::vector<int> progress;
        CLogbookRead::EEvent last = CLogbookRead::EEvent::Ignored;
        while (!queue.queued.empty()) {
            last = queue.Serve(read);
            progress.push_back(read.Progress());
        }
        EXPECT_EQ(last, CLogbookRead::EEvent::Finished) << c.what;
        ASSERT_EQ(static_cast<int>(queue.all.size()), c.requests) << c.what;
        for (int i = 0; i < c.requests; ++i) {
            const sRequest& r = queue.all[static_cast<std::size_t>(i)];
            EXPECT_EQ(r.file, c.file) << c.what;
            EXPECT_EQ(r.record, i * LOG_BLOCK_REGS) << c.what;
            EXPECT_EQ(r.unit, 0) << c.what;  // the meter's own unit
            EXPECT_EQ(r.trace, 0) << c.what;
        }
        EXPECT_EQ(queue.all.back().record, c.lastOffset) << c.what;
        EXPECT_EQ(queue.all.back().length, c.lastLength) << c.what;
        // Progress is the share of registers read in whole percent, rounded down: 100 * 100 / 4004
        // is 2. The -1 after the last block means that no read is running.
        EXPECT_EQ(progress.front(), 100 * LOG_BLOCK_REGS / (c.lastOffset + c.lastLength)) << c.what;
        EXPECT_EQ(progress.back(), -1) << c.what;
        EXPECT_FALSE(read.IsRunning());
    }
}

TEST(LogbookRead, ImageHoldsEveryBlockInPlace)
{
    CFakeQueue queue;
    CLogbookRead read(queue);
    read.Start(LOG_KIND_EVENTS, 150);
    ASSERT_EQ(queue.ServeAll(read), CLogbookRead::EEvent::Finished);
    const CLogBytes image = read.Image();
    ASSERT_EQ(image.Size(), EVENTLOG_BYTES);
    // 99 and 100 lie on either side of the first block border, and 4003 is the last register of
    // the final 4-register block. The image is addressed in bytes, hence 2 * reg.
    for (int reg : {0, 99, 100, 4003})
        EXPECT_EQ(image.U16(2 * reg), (2 << 12) ^ reg) << reg;
}

// A version-146 meter sends a header of b boundaries and records of 314 bytes.
void ServeSubstituteFile(CFakeQueue& queue, int boundaries, int recordBytes)
{
    // The function captures by value because it is called after this one has returned. Register 0
    // holds the count and 1 the record size, then come two registers per boundary; from there on
    // each register holds its own number.
    queue.content = [=](int, int record, int index) -> std::uint16_t {
        const int reg = record + index;
        if (reg == 0)
            return static_cast<std::uint16_t>(boundaries);
        if (reg == 1)
            return static_cast<std::uint16_t>(recordBytes);
        if (reg < 2 + 2 * boundaries) {
            const float f = 5.0f * static_cast<float>((reg - 2) / 2) - 50.0f;
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            // The low half of the float comes first: boundary 0 lies in registers 2 and 3, so 2
            // has the low bits of -50.0 and 3 the high bits.
            return static_cast<std::uint16_t>((reg - 2) % 2 ? bits >> 16 : bits & 0xFFFF);
        }
        return static_cast<std::uint16_t>(reg);
    };
}

TEST(LogbookRead, SubstitutesWithHeader)
{
    // 146 with 22 boundaries: 1 (2 registers) + 1 (44) + 37 (3611) requests, the fixed table.
    CFakeQueue queue;
    ServeSubstituteFile(queue, 22, 314);
    CLogbookRead read(queue);
    read.Start(LOG_KIND_SUBSTITUTES, 146);
    ASSERT_EQ(queue.ServeAll(read), CLogbookRead::EEvent::Finished);
    ASSERT_EQ(queue.all.size(), 39u);
    // The boundary registers end at 46. 23 records of 157 registers are 3611, read as 36 blocks of
    // 100 and one of 11.
    const auto blocks = Blocks(queue.all);
    EXPECT_EQ(blocks[0], std::make_pair(0, 2));
    EXPECT_EQ(blocks[1], std::make_pair(2, 44));
    EXPECT_EQ(blocks[2], std::make_pair(46, 100));
    EXPECT_EQ(blocks[38], std::make_pair(46 + 3600, 11));
    // The file sends boundaries starting at -50, so a match with the fixed table shows that the
    // sent ones were set aside.
    EXPECT_EQ(read.Substitutes().boundaries, SubstituteBoundaries146());
    EXPECT_TRUE(read.Substitutes().openEnds);
    EXPECT_EQ(read.Substitutes().records.size(), 23u * SUBST_RECORD_REGS);
    // Register 46 holds 46, which shows that the records start right behind the boundaries.
    EXPECT_EQ(read.Substitutes().records.front(), 46);
    EXPECT_EQ(read.Substitutes().RangeCount(), 23);

    // From 147 on, and at 146 with another count, the meter's own boundaries.
    for (auto [version, boundaries] : {std::pair{147, 22}, std::pair{146, 30}, std::pair{150, 0}}) {
        CFakeQueue q;
        ServeSubstituteFile(q, boundaries, 314);
        CLogbookRead r(q);
        r.Start(LOG_KIND_SUBSTITUTES, version);
        ASSERT_EQ(q.ServeAll(r), CLogbookRead::EEvent::Finished) << version;
        ASSERT_EQ(static_cast<int>(r.Substitutes().boundaries.size()), boundaries) << version;
        if (boundaries > 0) {
            EXPECT_EQ(r.Substitutes().boundaries.front(), -50.0f) << version;
        }
        // Zero boundaries still leave one range.
        EXPECT_EQ(r.Substitutes().RangeCount(), boundaries + 1) << version;
    }
}

TEST(LogbookRead, SubstituteHeadersThatCannotBeRead)
{
    // A record size other than 314 or an absurd count: the read starts again from the header.
    for (auto [boundaries, size] : {std::pair{22, 316}, std::pair{65535, 314}, std::pair{257, 314}}) {
        CFakeQueue queue;
        ServeSubstituteFile(queue, boundaries, size);
        CLogbookRead read(queue);
        read.Start(LOG_KIND_SUBSTITUTES, 147);
        // The header's own answer already triggers the restart, so a refused count such as 65535
        // does not turn into a request for boundaries.
        EXPECT_EQ(queue.Serve(read), CLogbookRead::EEvent::Restarted) << boundaries;
        ASSERT_EQ(queue.queued.size(), 1u);
        EXPECT_EQ(queue.queued.front().record, 0);
        EXPECT_EQ(queue.queued.front().length, 2);
        EXPECT_TRUE(read.IsRunning());
    }
}

TEST(LogbookRead, FailedBlockRestartsFromTheStartAndStaleCookiesAreIgnored)
{
    CFakeQueue queue;
    CLogbookRead read(queue);
    read.Start(LOG_KIND_EVENTS, 150);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(queue.Serve(read), CLogbookRead::EEvent::Progress);
    // 500 of 4004 registers gives 12.
    EXPECT_EQ(read.Progress(), 500 * 100 / EVENTLOG_REGS);
    // all.back() is the sixth request, queued but not yet answered. It fails in the next step, and
    // the restart asks again under another cookie.
    const int staleCookie = queue.all.back().cookie;
    EXPECT_EQ(queue.Serve(read, false), CLogbookRead::EEvent::Restarted);
    EXPECT_EQ(read.Progress(), 0);
    ASSERT_EQ(queue.queued.size(), 1u);
    EXPECT_EQ(queue.queued.front().record, 0);
    // A late answer must neither advance nor restart the read, whether it reports success or
    // failure; otherwise it would be taken for the block now being waited for.
    EXPECT_EQ(read.OnDone(0, staleCookie), CLogbookRead::EEvent::Ignored);
    EXPECT_EQ(read.OnDone(1, staleCookie), CLogbookRead::EEvent::Ignored);
    EXPECT_EQ(queue.ServeAll(read), CLogbookRead::EEvent::Finished);

    // Every request carries its own cookie.
    std::set<int> cookies;
    for (const sRequest& r : queue.all)
        cookies.insert(r.cookie);
    EXPECT_EQ(cookies.size(), queue.all.size());
    EXPECT_EQ(cookies.count(0), 0u);
}

TEST(LogbookRead, SwitchingKindMidReadStartsTheNewKindAtZero)
{
    CFakeQueue queue;
    CLogbookRead read(queue);
    read.Start(LOG_KIND_EVENTS, 150);
    queue.Serve(read);
    queue.Serve(read);
    // The block in flight when the user picks the parameter log.
    const sRequest inFlight = queue.queued.front();
    // The request is taken out by hand so that no CancelQueued can release it, as with one the
    // master is already working on. The test now owns its reference and gives it back after
    // OnDone.
    queue.queued.pop_front();
    read.Start(LOG_KIND_PARAMETERS, 150);
    ASSERT_EQ(queue.queued.size(), 1u);
    EXPECT_EQ(queue.queued.front().file, PARAMLOG_FILE);
    EXPECT_EQ(queue.queued.front().record, 0);
    EXPECT_EQ(read.OnDone(0, inFlight.cookie), CLogbookRead::EEvent::Ignored);
    inFlight.completion->Release();
    EXPECT_EQ(queue.ServeAll(read), CLogbookRead::EEvent::Finished);
    EXPECT_EQ(read.Image().Size(), PARAMLOG_BYTES);
    EXPECT_EQ(read.Image().U16(0), (1 << 12) ^ 0);
}

void ServeArchive(CFakeQueue& queue, int count, int first)
{
    queue.content = [=](int file, int record, int index) -> std::uint16_t {
        if (file % 2 == 1) // header files 11, 13, 15
            return index == ARCHIVE_HEADER_COUNT ? static_cast<std::uint16_t>(count)
                 : index == ARCHIVE_HEADER_FIRST ? static_cast<std::uint16_t>(first) : 0;
        // Record and register can both be read from the value: record 18, register 4 holds 18004.
        return static_cast<std::uint16_t>(record * 1000 + index);
    };
}

TEST(LogbookRead, ArchiveHeaderThenOneRequestPerRecord)
{
    // A period archive of 3 records from record 17: file 12, records 17, 18 and 19.
    CFakeQueue queue;
    ServeArchive(queue, 3, 17);
    CLogbookRead read(queue);
    read.Start(LOG_KIND_PERIOD_ARCHIVE, 150);
    ASSERT_EQ(queue.queued.size(), 1u);
    const sRequest header = queue.queued.front();
    EXPECT_EQ(std::make_tuple(header.file, header.record, header.length, header.unit, header.trace),
              std::make_tuple(11, 0, 5, 2, 1));
    // The header's answer brings all three record requests at once, unlike the block logs, which
    // have one block waiting at a time.
    EXPECT_EQ(queue.Serve(read), CLogbookRead::EEvent::Progress);
    ASSERT_EQ(queue.queued.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const sRequest& r = queue.queued[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::make_tuple(r.file, r.record, r.length, r.unit, r.trace), std::make_tuple(12, 17 + i, 115, 2, 1));
        EXPECT_EQ(r.cookie, queue.queued.front().cookie); // one cookie for the step
    }
    EXPECT_NE(queue.queued.front().cookie, header.cookie);
    EXPECT_EQ(queue.Serve(read), CLogbookRead::EEvent::Progress);
    // The header does not count: one of three records is 33 percent.
    EXPECT_EQ(read.Progress(), 33);
    EXPECT_EQ(queue.ServeAll(read), CLogbookRead::EEvent::Finished);
    const CLogBytes records = read.ArchiveRecords();
    ASSERT_EQ(records.Size(), 3 * ARCHIVE_RECORD_BYTES);
    EXPECT_EQ(records.U16(ARCHIVE_RECORD_BYTES + 2 * 4), 18 * 1000 + 4);

    // The day and month archives use files 13/14 and 15/16.
    for (auto [kind, file] : {std::pair{LOG_KIND_DAY_ARCHIVE, 13}, std::pair{LOG_KIND_MONTH_ARCHIVE, 15}}) {
        CFakeQueue q;
        ServeArchive(q, 1, 0);
        CLogbookRead r(q);
        r.Start(kind, 150);
        EXPECT_EQ(q.ServeAll(r), CLogbookRead::EEvent::Finished);
        ASSERT_EQ(q.all.size(), 2u);
        EXPECT_EQ(q.all[0].file, file);
        EXPECT_EQ(q.all[1].file, file + 1);
    }
}

TEST(LogbookRead, ArchiveCountsAreBounded)
{
    CFakeQueue empty;
    ServeArchive(empty, 0, 5);
    CLogbookRead read(empty);
    read.Start(LOG_KIND_DAY_ARCHIVE, 150);
    // A count of 0 ends the read with the header's answer, even though the header names 5 as the
    // first record.
    EXPECT_EQ(empty.Serve(read), CLogbookRead::EEvent::Finished); // nothing to ask for
    EXPECT_TRUE(empty.queued.empty());
    EXPECT_EQ(read.ArchiveRecords().Size(), 0);

    CFakeQueue huge;
    ServeArchive(huge, 65535, 0);
    CLogbookRead big(huge);
    big.Start(LOG_KIND_DAY_ARCHIVE, 150);
    huge.Serve(big);
    // The claimed 65535 is cut to 10000 requests.
    EXPECT_EQ(huge.queued.size(), 10000u);
    big.Stop();
    EXPECT_TRUE(huge.queued.empty()); // the waiting requests are dropped
    EXPECT_GE(huge.cancels, 1);
}

TEST(LogbookRead, ArchiveGivesUpAfterFiveFailures)
{
    CFakeQueue queue;
    ServeArchive(queue, 4, 0);
    CLogbookRead read(queue);
    read.Start(LOG_KIND_MONTH_ARCHIVE, 150);
    // Header fails twice, then the records fail at the second record three times.
    EXPECT_EQ(queue.Serve(read, false), CLogbookRead::EEvent::Restarted);
    EXPECT_EQ(queue.Serve(read, false), CLogbookRead::EEvent::Restarted);
    EXPECT_EQ(queue.all.back().file, 15);
    EXPECT_EQ(queue.Serve(read), CLogbookRead::EEvent::Progress);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // After a failed record the header is not read again: all four records are asked for once
        // more from the first, even though record 0 had already arrived.
        ASSERT_EQ(queue.queued.size(), 4u) << attempt;
        EXPECT_EQ(queue.queued.front().record, 0);
        // Kept for the check below: the whole step shares this cookie, and after the failure it
        // must no longer be accepted.
        const int cookie = queue.queued.front().cookie;
        EXPECT_EQ(queue.Serve(read), CLogbookRead::EEvent::Progress);
        const CLogbookRead::EEvent event = queue.Serve(read, false);
        // The two requests behind the failed one are dropped, not left to run.
        EXPECT_EQ(read.OnDone(0, cookie), CLogbookRead::EEvent::Ignored);
        if (attempt < 2) {
            EXPECT_EQ(event, CLogbookRead::EEvent::Restarted);
            EXPECT_EQ(read.Progress(), 0);
        } else {
            // Header and record failures add up, 2 + 3 = 5, and the successful answers in between
            // do not reset the count.
            EXPECT_EQ(event, CLogbookRead::EEvent::GaveUp);
        }
    }
    EXPECT_EQ(read.Failures(), 5);
    EXPECT_FALSE(read.IsRunning());
    EXPECT_EQ(read.Progress(), -1);
    EXPECT_TRUE(queue.queued.empty());

    // Choosing the kind again counts afresh.
    read.Start(LOG_KIND_MONTH_ARCHIVE, 150);
    EXPECT_EQ(read.Failures(), 0);
    EXPECT_EQ(queue.ServeAll(read), CLogbookRead::EEvent::Finished);
}

TEST(LogbookRead, KindsTheMeterDoesNotHoldStartNothing)
{
    CFakeQueue queue;
    CLogbookRead read(queue);
    // One reader takes all four calls, so a request or a running state left by an earlier one
    // would show after the loop.
    for (int kind : {int(LOG_KIND_HISTORY), int(LOG_KIND_COMMLOG), int(LOG_KIND_NONE), -1})
        read.Start(kind, 150);
    EXPECT_TRUE(queue.all.empty());
    EXPECT_FALSE(read.IsRunning());
}

} // namespace
