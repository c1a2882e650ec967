/*
 * Turns the event log image into table rows of time, type and info. DecodeEventLog walks the
 * fixed-size entries, and Describe picks both texts from the job number, passing error codes to
 * ErrorInfo and coordinates to ParameterInfo. Rows are appended, so what the table already holds
 * stays.
 */
#include "core/tables/logbook/LogCoordinate.h"
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/ErrorTables.h"
#include "core/platform/Format.h"

namespace {

// Job numbers as they stand in bytes 4 and 5 of an entry. They decide how the info word is read:
// error code, coordinate, bit pattern or nothing.
enum EEventJob {
    JOB_NONE = 0,
    JOB_POWER_ON = 1,
    JOB_POWER_OFF = 2,
    JOB_ERROR_SET = 10,
    JOB_ERROR_GONE = 11,
    JOB_ERRORS_CLEARED = 12,
    JOB_DF_RESET = 13,
    JOB_PARAMETER = LOG_JOB_PARAMETER_CHANGE,
    JOB_STATUS = 50,
};

QString ErrorInfo(int code)
{
    QString text;
    GetErrorText(text, code);
    return text;
}

QString ParameterInfo(std::uint16_t code, const CUSM* meter)
{
    const sLogCoordinate c = CoordinateFromCode(code);
    QString text = CoordinateCodeText(code);
    // Without a meter, or when it has no definition at the coordinate, the text stays the bare
    // coordinate.
    if (const Cusewert* def = meter ? meter->FindByCoordinate(c.letters, c.number) : nullptr)
        text += Sprintf(u" (%s)", def->GetDisplayText(meter));
    return text;
}

// "Typ" and "Info" of an entry.
std::pair<QString, QString> Describe(int job, std::uint16_t info, const CUSM* meter)
{
    switch (job) {
    case JOB_NONE: return {QStringLiteral("---"), {}};
    case JOB_POWER_ON: return {QStringLiteral("Power on"), {}};
    case JOB_POWER_OFF: return {QStringLiteral("Power off"), {}};
    case JOB_ERROR_SET: return {QStringLiteral("Err +"), ErrorInfo(info)};
    case JOB_ERROR_GONE: return {QStringLiteral("Err -"), ErrorInfo(info)};
    case JOB_ERRORS_CLEARED: return {QStringLiteral("Err clear"), {}};
    case JOB_DF_RESET: return {QStringLiteral("D+F Reset"), {}};
    case JOB_PARAMETER: return {QStringLiteral("Para Chg"), ParameterInfo(info, meter)};
    case JOB_STATUS: return {QStringLiteral("Status"), Sprintf(u"%04X", info)};
    default: return {Sprintf(u"Job %d (?\?\?)", job), Sprintf(u"%d", info)};
    }
}

} // namespace

void DecodeEventLog(const CLogBytes& image, const CUSM* meter, CLogTable& table)
{
    const int count = image.U16(0);
    // An empty image reads as count 0 and gives no rows. The message of a refused count goes into
    // the third column.
    if (count >= EVENTLOG_MAX_ENTRIES) {
        table.rows.push_back({{QString(), QString(), Sprintf(u"invalid Idx %d", count)}});
        return;
    }
    table.rows.reserve(table.rows.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int at = EVENTLOG_ENTRIES_AT + i * EVENTLOG_ENTRY_BYTES;
        // Entry 2 takes bytes 24 to 31. If the image ends inside an entry the loop stops there,
        // and the rows before it stay.
        if (!image.Has(at, EVENTLOG_ENTRY_BYTES))
            break;
        auto [type, info] = Describe(image.U16(at + 4), image.U16(at + 6), meter);
        table.rows.push_back({{MeterTimeText(image.U32(at)), type, info}});
    }
}
