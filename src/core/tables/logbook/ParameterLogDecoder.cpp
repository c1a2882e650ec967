/*
 * Turns the raw image of the parameter log into table rows of time, coordinate, name and two value
 * texts. Each entry's coordinate code is looked up in the meter's definitions; without a match the
 * row still appears, with a placeholder name and a warning mark.
 */
#include "core/tables/logbook/LogCoordinate.h"
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/util/CodePage.h"

#include <algorithm>

namespace {

constexpr int CP_OEM_US = 437;          // the meter's texts
// Index of the name in row.cells; the two must change together.
constexpr int NAME_COLUMN = 2;
const QString UNKNOWN_COORDINATE = QStringLiteral("unknown coordinate");

} // namespace

void DecodeParameterLog(const CLogBytes& image, const CUSM* meter, CLogTable& table)
{
    // The count is part of the image, so it is capped here and each entry is checked against the
    // image's length below.
    const int count = std::min<int>(image.U16(0), PARAMLOG_MAX_ENTRIES);
    for (int i = 0; i < count; ++i) {
        // An entry holds the time at byte 0, the job at 4, the coordinate code at 6 and the two
        // texts from 8.
        const int at = PARAMLOG_ENTRIES_AT + i * PARAMLOG_ENTRY_BYTES;
        if (!image.Has(at, PARAMLOG_ENTRY_BYTES))
            break;
        if (image.U16(at + 4) != LOG_JOB_PARAMETER_CHANGE)
            continue;
        const std::uint16_t code = image.U16(at + 6);
        const sLogCoordinate c = CoordinateFromCode(code);
        sLogRow row;
        row.definition = meter ? meter->FindByCoordinate(c.letters, c.number) : nullptr;
        QString name;
        if (row.definition) {
            name = row.definition->GetDisplayText(meter);
        } else {
            name = UNKNOWN_COORDINATE;
            row.warnColumn = NAME_COLUMN;
        }
        row.cells = {MeterTimeText(image.U32(at)),
                     row.definition ? row.definition->GetCoordinate() : CoordinateCodeText(code), name,
                     CodePageToWide(image.Text(at + 8, PARAMLOG_VALUE_BYTES), CP_OEM_US),
                     CodePageToWide(image.Text(at + 8 + PARAMLOG_VALUE_BYTES, PARAMLOG_VALUE_BYTES), CP_OEM_US)};
        table.rows.push_back(std::move(row));
    }
}
