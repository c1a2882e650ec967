#pragma once
// The meter's logbook files as function code 20 serves them: file numbers, sizes, record
// layouts, and the limits that keep a hostile image from reaching past its buffer.
// Everything read is in host order: a register is 16 bits, a 32-bit value takes two
// registers with the low half first, a text is the registers' bytes in memory order.
#include "core/meter/catalogue/CommandWords.h"

#include <cstdint>

// The log kinds; the number is the kind's identity in settings and lists.
enum ELogKind : int {
    LOG_KIND_HISTORY = 0,        // the program's meter history
    LOG_KIND_PARAMETERS = 1,     // meter file 1
    LOG_KIND_EVENTS = 2,         // meter file 2
    LOG_KIND_COMMLOG = 3,        // the program's communication log
    LOG_KIND_SUBSTITUTES = 4,    // meter file 3
    LOG_KIND_PERIOD_ARCHIVE = 5, // meter files 11 and 12
    LOG_KIND_DAY_ARCHIVE = 6,    // meter files 13 and 14
    LOG_KIND_MONTH_ARCHIVE = 7,  // meter files 15 and 16
    LOG_KIND_COUNT = 8,
    LOG_KIND_NONE = 8,
};

constexpr bool IsArchiveKind(int kind)
{
    return kind >= LOG_KIND_PERIOD_ARCHIVE && kind <= LOG_KIND_MONTH_ARCHIVE;
}
// The kinds the grid reads from the meter.
constexpr bool IsMeterLogKind(int kind)
{
    return kind == LOG_KIND_PARAMETERS || kind == LOG_KIND_EVENTS || kind == LOG_KIND_SUBSTITUTES
        || IsArchiveKind(kind);
}

// --- block reads (files 1, 2 and 3 at the meter's own unit address) ---
constexpr int LOG_BLOCK_REGS = 100;           // registers of one block request

constexpr int PARAMLOG_FILE = 1;
constexpr int PARAMLOG_BYTES = 9604;
constexpr int PARAMLOG_REGS = PARAMLOG_BYTES / 2;
constexpr int PARAMLOG_ENTRIES_AT = 4;        // count in bytes 0-1, bytes 2-3 spare
constexpr int PARAMLOG_ENTRY_BYTES = 48;      // time 4, job 2, coordinate 2, old 20, new 20
constexpr int PARAMLOG_MAX_ENTRIES = 200;
constexpr int PARAMLOG_VALUE_BYTES = 20;      // code page 437, NUL-padded, not always ended

constexpr int EVENTLOG_FILE = 2;
constexpr int EVENTLOG_BYTES = 8008;
constexpr int EVENTLOG_REGS = EVENTLOG_BYTES / 2;
constexpr int EVENTLOG_ENTRIES_AT = 8;        // count in bytes 0-1, bytes 2-7 spare
constexpr int EVENTLOG_ENTRY_BYTES = 8;       // time 4, job 2, info 2
constexpr int EVENTLOG_MAX_ENTRIES = 1000;

constexpr int LOG_JOB_PARAMETER_CHANGE = 20;  // the only job the parameter log shows

constexpr int SUBST_FILE = 3;
constexpr int SUBST_RECORD_BYTES = 314;       // one flow range
constexpr int SUBST_RECORD_REGS = SUBST_RECORD_BYTES / 2;
constexpr int SUBST_TIME_BYTES = 20;          // the range's time as ANSI text
constexpr int SUBST_STATUS_AT = 20;
constexpr int SUBST_SOURCE_AT = 22;
constexpr int SUBST_FACTORS_AT = 58;          // path p, factor k at 58 + 32 p + 4 k
constexpr int SUBST_PATHS = 8;
constexpr int SUBST_FACTORS = 8;
constexpr int SUBST_HEADER_REGS = 2;          // boundary count and record size (version 146 on)
constexpr int SUBST_FIRST_HEADER_VERSION = 146;
constexpr int SUBST_FIXED_TABLE_VERSION = 146; // sends boundaries, but the fixed table holds
// A header may claim any count; this many boundaries keep every record number of the
// file below 65536 with room to spare, and a count above it fails the read.
constexpr int SUBST_MAX_BOUNDARIES = 256;

constexpr int SUBST_STATUS_COPY = 1;
constexpr int SUBST_STATUS_VALID = 2;

// --- archives (unit address ARCHIVE_UNIT, traced) ---
constexpr int ARCHIVE_HEADER_REGS = 5;        // r1 number of records, r2 first record
constexpr int ARCHIVE_HEADER_COUNT = 1;
constexpr int ARCHIVE_HEADER_FIRST = 2;
constexpr int ARCHIVE_RECORD_REGS = 115;
constexpr int ARCHIVE_RECORD_BYTES = 230;     // time, 56 values, 2 spare bytes
constexpr int ARCHIVE_MAX_RECORDS = 10000;
constexpr int ARCHIVE_MAX_FAILURES = 5;       // failures since the kind was chosen
constexpr int ARCHIVE_VALUE_COLUMNS = 56;
constexpr int ARCHIVE_DELTA_COLUMNS = 4;
constexpr int ARCHIVE_FIRST_INT_COLUMN = 18;  // columns 18-26 are integers, the rest floats
constexpr int ARCHIVE_LAST_INT_COLUMN = 26;
constexpr int ARCHIVE_DELTA_SOURCE_AT = 72;   // counters at 72, 76, 80, 84

// The header file, record file and delete number (CCommandWord::ArchiveDelete) of an archive kind.
constexpr int ArchiveHeaderFile(int kind) { return 11 + 2 * (kind - LOG_KIND_PERIOD_ARCHIVE); }
constexpr int ArchiveRecordFile(int kind) { return ArchiveHeaderFile(kind) + 1; }
constexpr int ArchiveNumber(int kind) { return kind - LOG_KIND_PERIOD_ARCHIVE + 1; }
