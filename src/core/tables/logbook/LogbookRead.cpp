/*
 * Reads one logbook at a time through a request queue and keeps the registers for the caller to
 * fetch. Start sets up the read and queues the first request; after that each completion given to
 * OnDone moves a stage machine on, which copies the data and then queues the next request or ends
 * the read. Block-wise kinds go through BlockDone and StretchDone, archives through their header
 * and then one completion per record. The current cookie ties a completion to the attempt in
 * progress, and the returned event tells the caller what became of the read.
 */
#include "core/tables/logbook/LogbookRead.h"
#include "core/tables/logbook/LogRequestQueue.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/meter/modbus/MbResult.h"

#include <QRandomGenerator>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::uint8_t OWN_UNIT = 0; // the meter's own unit address
constexpr std::uint8_t TRACED = 1;

int Percent(long long done, long long total)
{
    // The long long parameters keep done * 100 from overflowing an int. The result is cut, not
    // rounded, so 1 of 3 gives 33, and a total of 0 gives 0.
    return total > 0 ? static_cast<int>(done * 100 / total) : 0;
}

} // namespace

CLogbookRead::CLogbookRead(CLogRequestQueue& queue) : m_queue(queue), m_block(new sMbResult) {}

CLogbookRead::~CLogbookRead()
{
    // Stop may still call the queue, so the queue must outlive this object.
    Stop();
    m_block->Release();
}

int CLogbookRead::NewCookie()
{
    int cookie;
    // bounded excludes its upper end, so a cookie is 1 to INT_MAX - 1 and can't equal the 0 that
    // Stop leaves; the loop keeps it from repeating the previous one.
    do
        cookie = static_cast<int>(QRandomGenerator::global()->bounded(1, INT_MAX));
    while (cookie == m_cookie);
    m_cookie = cookie;
    return cookie;
}

void CLogbookRead::Start(int kind, int versionNumber)
{
    // A kind that is refused below still ends the earlier read, because Stop comes before the
    // check.
    Stop();
    if (!IsMeterLogKind(kind))
        return;
    m_kind = kind;
    m_version = versionNumber;
    m_failures = 0;
    m_running = true;
    Begin();
}

void CLogbookRead::Stop()
{
    if (m_running)
        m_queue.CancelQueued();
    m_running = false;
    m_cookie = 0;
    m_progress = -1;
    ReleaseRecords();
}

void CLogbookRead::ReleaseRecords()
{
    for (sMbResult* record : m_records)
        record->Release();
    m_records.clear();
}

void CLogbookRead::Begin()
{
    m_progress = 0;
    m_position = 0;
    m_substitutes = {};
    switch (m_kind) {
    case LOG_KIND_PARAMETERS:
    case LOG_KIND_EVENTS:
        m_file = m_kind == LOG_KIND_PARAMETERS ? PARAMLOG_FILE : EVENTLOG_FILE;
        m_total = m_kind == LOG_KIND_PARAMETERS ? PARAMLOG_REGS : EVENTLOG_REGS;
        m_stage = EStage::Blocks;
        break;
    case LOG_KIND_SUBSTITUTES:
        m_file = SUBST_FILE;
        if (m_version < SUBST_FIRST_HEADER_VERSION) {
            // These versions send no header, so the size follows from the fixed table: 25
            // boundaries enclose 24 ranges, one record each.
            m_substitutes.boundaries = SubstituteBoundariesBefore146();
            m_total = static_cast<int>(m_substitutes.boundaries.size() - 1) * SUBST_RECORD_REGS;
            m_stage = EStage::Blocks;
        } else {
            m_total = SUBST_HEADER_REGS;
            m_stage = EStage::SubstHeader;
        }
        break;
    default:
        QueueArchiveHeader();
        return;
    }
    m_stretchEnd = m_total;
    m_image.assign(static_cast<std::size_t>(m_total), 0);
    QueueBlock();
}

void CLogbookRead::QueueBlock()
{
    m_length = std::min(LOG_BLOCK_REGS, m_stretchEnd - m_position);
    m_queue.ReadFileRecord(m_file, m_position, m_length, m_block, NewCookie(), OWN_UNIT, 0);
}

CLogbookRead::EEvent CLogbookRead::OnDone(std::uintptr_t wParam, std::intptr_t cookie)
{
    if (!m_running || cookie != m_cookie)
        return EEvent::Ignored;
    if (wParam != 0)
        return Fail();
    switch (m_stage) {
    case EStage::ArchiveHeader:
        // Kept apart from the completion record, since a repeated record read takes the count and
        // the first record from here without reading the header again.
        std::copy_n(m_block->data, ARCHIVE_HEADER_REGS, m_header);
        return QueueArchiveRecords();
    case EStage::ArchiveRecords:
        return ArchiveRecordDone();
    default:
        return BlockDone();
    }
}

CLogbookRead::EEvent CLogbookRead::BlockDone()
{
    std::copy_n(m_block->data, m_length, m_image.begin() + m_position);
    m_position += m_length;
    m_progress = Percent(m_position, m_total);
    if (m_position < m_stretchEnd) {
        QueueBlock();
        return EEvent::Progress;
    }
    return StretchDone();
}

CLogbookRead::EEvent CLogbookRead::StretchDone()
{
    switch (m_stage) {
    case EStage::SubstHeader: {
        const int boundaries = m_image[0];
        // A record of another size, or more ranges than any meter has, is no table we
        // can read: the read starts again as after a failed block.
        if (m_image[1] != SUBST_RECORD_BYTES || boundaries > SUBST_MAX_BOUNDARIES)
            return Fail();
        // n boundaries of two registers each separate n + 1 records, the outer two open-ended: 22
        // boundaries make 44 registers and 23 records.
        m_total = SUBST_HEADER_REGS + 2 * boundaries + (boundaries + 1) * SUBST_RECORD_REGS;
        m_image.resize(static_cast<std::size_t>(m_total), 0);
        m_stage = EStage::SubstBoundaries;
        m_stretchEnd = SUBST_HEADER_REGS + 2 * boundaries;
        // With no boundaries the new stretch is empty, so its end is handled directly, with the
        // stage already moved on, rather than by a request for zero registers.
        if (m_position == m_stretchEnd)
            return StretchDone();
        QueueBlock();
        return EEvent::Progress;
    }
    case EStage::SubstBoundaries: {
        const int boundaries = m_image[0];
        const CLogBytes image(m_image);
        // F32 takes a byte offset, hence the outer factor 2 on a register position.
        for (int i = 0; i < boundaries; ++i)
            m_substitutes.boundaries.push_back(image.F32(2 * (SUBST_HEADER_REGS + 2 * i)));
        // Version 146 sends its boundaries, but its ranges are those of the fixed table.
        if (m_version == SUBST_FIXED_TABLE_VERSION && m_substitutes.boundaries.size() == SubstituteBoundaries146().size())
            m_substitutes.boundaries = SubstituteBoundaries146();
        m_substitutes.openEnds = true;
        m_stage = EStage::SubstRecords;
        m_stretchEnd = m_total;
        QueueBlock();
        return EEvent::Progress;
    }
    case EStage::SubstRecords:
        m_substitutes.records.assign(m_image.begin() + SUBST_HEADER_REGS + 2 * m_image[0], m_image.end());
        break;
    default:
        // A substitute table read in the Blocks stage has no header, so the image is records from
        // its first register.
        if (m_kind == LOG_KIND_SUBSTITUTES)
            m_substitutes.records = m_image;
        break;
    }
    m_running = false;
    m_progress = -1;
    return EEvent::Finished;
}

CLogbookRead::EEvent CLogbookRead::Fail()
{
    // What is left of the failed attempt is dropped before the retry queues its own requests.
    m_queue.CancelQueued();
    ++m_failures;
    // Block reads restart however often they fail; the limit below holds for archives.
    if (!IsArchiveKind(m_kind)) {
        Begin();
        return EEvent::Restarted;
    }
    if (m_failures >= ARCHIVE_MAX_FAILURES) {
        m_running = false;
        m_progress = -1;
        ReleaseRecords();
        return EEvent::GaveUp;
    }
    if (m_stage == EStage::ArchiveHeader) {
        QueueArchiveHeader();
        return EEvent::Restarted;
    }
    // The retry reuses the stored header. Its Progress is reported as Restarted so that the caller
    // knows the records begin again at zero.
    const EEvent event = QueueArchiveRecords();
    return event == EEvent::Finished ? event : EEvent::Restarted;
}

void CLogbookRead::QueueArchiveHeader()
{
    m_stage = EStage::ArchiveHeader;
    m_progress = 0;
    m_queue.ReadFileRecord(ArchiveHeaderFile(m_kind), 0, ARCHIVE_HEADER_REGS, m_block, NewCookie(), ARCHIVE_UNIT, TRACED);
}

CLogbookRead::EEvent CLogbookRead::QueueArchiveRecords()
{
    m_stage = EStage::ArchiveRecords;
    m_progress = 0;
    m_received = 0;
    m_archive.clear();
    ReleaseRecords();
    const int count = std::min<int>(m_header[ARCHIVE_HEADER_COUNT], ARCHIVE_MAX_RECORDS);
    if (count == 0) {
        // An empty archive: nothing to ask for, the rows are filled at once.
        m_running = false;
        m_progress = -1;
        return EEvent::Finished;
    }
    m_records.resize(static_cast<std::size_t>(count));
    for (sMbResult*& record : m_records)
        record = new sMbResult;
    m_archive.reserve(static_cast<std::size_t>(count) * ARCHIVE_RECORD_REGS);
    // The records share one cookie, so OnDone accepts their completions one after another until a
    // new attempt replaces it.
    m_queue.ReadFileRecords(ArchiveRecordFile(m_kind), m_header[ARCHIVE_HEADER_FIRST], count, ARCHIVE_RECORD_REGS,
                            m_records.data(), NewCookie(), ARCHIVE_UNIT, TRACED);
    return EEvent::Progress;
}

CLogbookRead::EEvent CLogbookRead::ArchiveRecordDone()
{
    // A completion doesn't say which record it is for, so the running count serves as the index:
    // completions must arrive in request order.
    const sMbResult* record = m_records[static_cast<std::size_t>(m_received)];
    m_archive.insert(m_archive.end(), record->data, record->data + ARCHIVE_RECORD_REGS);
    ++m_received;
    const int count = static_cast<int>(m_records.size());
    m_progress = Percent(m_received, count);
    if (m_received < count)
        return EEvent::Progress;
    ReleaseRecords();
    m_running = false;
    m_progress = -1;
    return EEvent::Finished;
}
