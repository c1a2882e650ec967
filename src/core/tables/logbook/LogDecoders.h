#pragma once
// The decoders that turn a logbook image read from the meter into rows of a log table.
// Every decoder is bounded by its image: counts the image does not back end the rows.
#include "core/tables/logbook/LogBytes.h"

#include <QString>
#include <cstdint>
#include <vector>

class CLogTable;
class CUSM;

// A meter's time (its wall clock counted from 1970 without a time zone, unsigned as its
// clock register holds it) in the locale's date and time form.
QString MeterTimeText(std::uint32_t time);

// Event log (file 2): one row per entry; a count of 1000 or more gives one row saying so.
void DecodeEventLog(const CLogBytes& image, const CUSM* meter, CLogTable& table);

// Parameter log (file 1): one row per parameter change among the first 200 entries.
void DecodeParameterLog(const CLogBytes& image, const CUSM* meter, CLogTable& table);

// The substitute-value table as read: the flow-range boundaries in m/s and the range
// records. Without a header (versions below 146) the boundaries enclose the ranges; with
// one, the first range is open below and the last open above.
struct sSubstituteTable
{
    std::vector<float> boundaries;
    bool openEnds = false;
    std::vector<std::uint16_t> records; // SUBST_RECORD_REGS registers a range
    int RangeCount() const;
};
// The fixed boundaries of meters before version 146, and the table version 146 uses
// instead of the boundaries it sends.
const std::vector<float>& SubstituteBoundariesBefore146();
const std::vector<float>& SubstituteBoundaries146();
// Eight rows per flow range, one per path.
void DecodeSubstitutes(const sSubstituteTable& substitutes, CLogTable& table);

// The archive's column titles and definitions for the meter (61 columns, time first).
void SetArchiveColumns(const CUSM* meter, CLogTable& table);
// One row per record (ARCHIVE_RECORD_BYTES each) after SetArchiveColumns; returns whether
// any record exists and the earliest and latest record time.
struct sArchiveSpan
{
    bool any = false;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};
sArchiveSpan FillArchive(const CLogBytes& records, const CUSM* meter, CLogTable& table);
