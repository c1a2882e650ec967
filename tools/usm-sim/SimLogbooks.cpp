/*
 * Keeps the simulated logs and archives as register images and serves stretches of them by file
 * number. SetNewestTime builds the stored images, Read picks one by file and copies from it, and
 * Delete empties an archive until the next rebuild. The substitute values are not stored but made
 * at each read, because they depend on the version asked for.
 */
#include "SimLogbooks.h"

#include "SimByteImage.h"

#include <algorithm>

namespace {

constexpr int PARAMLOG_FILE = 1;
constexpr int EVENTLOG_FILE = 2;
constexpr int SUBST_FILE = 3;
constexpr int FIRST_ARCHIVE_FILE = 11;        // 11 header, 12 records, 13, 14, 15, 16
constexpr int LAST_ARCHIVE_FILE = 16;
constexpr int ARCHIVE_HEADER_REGS = 5;
constexpr int ARCHIVE_RECORD_REGS = 115;

// Files come in pairs of header and records: 11 and 12 give 0, 13 and 14 give 1, 15 and 16 give 2.
// Delete and RecordCount count archives from 1 instead.
int ArchiveOf(int file) { return (file - FIRST_ARCHIVE_FILE) / 2; }
bool IsHeaderFile(int file) { return (file - FIRST_ARCHIVE_FILE) % 2 == 0; }

// A stretch of an image by register offset.
bool Slice(const std::vector<std::uint16_t>& image, int record, int length, std::vector<std::uint16_t>& out)
{
    // A stretch must lie wholly inside the image; otherwise out stays as it was.
    if (record < 0 || length < 1 || record + length > static_cast<int>(image.size()))
        return false;
    out.assign(image.begin() + record, image.begin() + record + length);
    return true;
}

} // namespace

CSimLogbooks::CSimLogbooks()
{
    SetNewestTime(SIM_LOG_TIME);
}

void CSimLogbooks::SetNewestTime(std::uint32_t newest)
{
    m_parameterLog = SimParameterLog(newest);
    m_eventLog = SimEventLog(newest);
    for (int a = 0; a < SIM_ARCHIVES; ++a) {
        m_archives[static_cast<std::size_t>(a)].first = SimArchiveFirst(a + 1);
        m_archives[static_cast<std::size_t>(a)].records = SimArchiveRecords(a + 1, newest);
    }
}

bool CSimLogbooks::Serves(int unit, int file) const
{
    // The archives belong to one unit, while the logs and the substitute table answer on any.
    if (file >= FIRST_ARCHIVE_FILE && file <= LAST_ARCHIVE_FILE)
        return unit == SIM_ARCHIVE_UNIT;
    return file == PARAMLOG_FILE || file == EVENTLOG_FILE || file == SUBST_FILE;
}

bool CSimLogbooks::Read(int unit, int file, int record, int length, int version, std::vector<std::uint16_t>& out) const
{
    // Past this check the default case can only be files 11 to 16, which keeps the archive index
    // in range.
    if (!Serves(unit, file))
        return false;
    switch (file) {
    case PARAMLOG_FILE: return Slice(m_parameterLog, record, length, out);
    case EVENTLOG_FILE: return Slice(m_eventLog, record, length, out);
    case SUBST_FILE: return Slice(SimSubstituteValues(version), record, length, out);
    default: break;
    }
    const sArchive& archive = m_archives[static_cast<std::size_t>(ArchiveOf(file))];
    const int count = static_cast<int>(archive.records.size());
    if (IsHeaderFile(file)) {
        // For the untouched hourly archive this is 0, 72, 10230, 0, 0.
        const std::vector<std::uint16_t> header = {0, static_cast<std::uint16_t>(count),
                                                   static_cast<std::uint16_t>(archive.first), 0, 0};
        return Slice(header, record, length, out);
    }
    // Record files: the record number is the archive's record number.
    const int index = record - archive.first;
    // With 72 records from 10230, number 10301 is the last and 10302 is refused. A shorter length
    // gives the front of the record.
    if (index < 0 || index >= count || length < 1 || length > ARCHIVE_RECORD_REGS)
        return false;
    const auto& r = archive.records[static_cast<std::size_t>(index)];
    out.assign(r.begin(), r.begin() + length);
    return true;
}

bool CSimLogbooks::Delete(int archive)
{
    if (archive < 1 || archive > SIM_ARCHIVES)
        return false;
    // The first number stays, so the header then reports no records from the same start.
    m_archives[static_cast<std::size_t>(archive - 1)].records.clear();
    return true;
}

int CSimLogbooks::RecordCount(int archive) const
{
    if (archive < 1 || archive > SIM_ARCHIVES)
        return -1;
    return static_cast<int>(m_archives[static_cast<std::size_t>(archive - 1)].records.size());
}
