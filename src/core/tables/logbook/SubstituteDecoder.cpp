/*
 * Builds the rows of the substitute value table: one per range and path, so a range's bounds, time
 * and status repeat on each of its paths. RangeCount settles how many ranges have both bounds and
 * a record, and DecodeSubstitutes walks just those. The two fixed boundary tables serve
 * CLogbookRead for versions whose ranges are not taken from the meter.
 */
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/platform/Format.h"
#include "core/util/CodePage.h"
#include "core/util/LangStrings.h"

#include <algorithm>

namespace {

QString Bound(float value)
{
    return Sprintf(u"%.1f", value);
}

QString StatusText(int status, int source)
{
    switch (status) {
    // Only a copy names its source; the other texts leave the number out.
    case SUBST_STATUS_COPY: return Sprintf(u"%s %d", LoadLangString(IDS_LOG_COPY_OF), source);
    case SUBST_STATUS_VALID: return LoadLangString(IDS_LOG_VALID);
    default: return LoadLangString(IDS_LOG_INVALID);
    }
}

} // namespace

const std::vector<float>& SubstituteBoundariesBefore146()
{
    // 25 boundaries, closed at -40 and 40 and split at 0, for 24 ranges.
    static const std::vector<float> table = {-40, -36, -32, -28, -24, -20, -16, -12, -8, -4, -2, -0.2f, 0,
                                             0.2f, 2, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40};
    return table;
}

const std::vector<float>& SubstituteBoundaries146()
{
    // 22 boundaries, used with open ends, give 23 ranges; -0.2 to 0.2 is one range here, as 0 is
    // no boundary.
    static const std::vector<float> table = {-36, -32, -28, -24, -20, -16, -12, -8, -4, -2, -0.2f,
                                             0.2f, 2, 4, 8, 12, 16, 20, 24, 28, 32, 36};
    return table;
}

int sSubstituteTable::RangeCount() const
{
    const int b = static_cast<int>(boundaries.size());
    // max keeps an empty closed table from giving -1 ranges.
    const int ranges = openEnds ? b + 1 : std::max(b - 1, 0);
    // Only ranges whose record was read.
    return std::min(ranges, static_cast<int>(records.size() / SUBST_RECORD_REGS));
}

void DecodeSubstitutes(const sSubstituteTable& s, CLogTable& table)
{
    const CLogBytes records(s.records);
    const int b = static_cast<int>(s.boundaries.size());
    const QString below = Sprintf(u"- %s", LoadLangString(IDS_LOG_INFINITE));
    const QString above = Sprintf(u"+ %s", LoadLangString(IDS_LOG_INFINITE));
    const int ranges = s.RangeCount();
    table.rows.reserve(table.rows.size() + static_cast<std::size_t>(ranges * SUBST_PATHS));
    for (int r = 0; r < ranges; ++r) {
        QString from, to;
        if (s.openEnds) {
            // Range 0 has no lower boundary and range b no upper one, so a range r between them
            // runs from boundary r - 1 to boundary r.
            from = r == 0 ? below : Bound(s.boundaries[static_cast<std::size_t>(r - 1)]);
            to = r == b ? above : Bound(s.boundaries[static_cast<std::size_t>(r)]);
        } else {
            from = Bound(s.boundaries[static_cast<std::size_t>(r)]);
            to = Bound(s.boundaries[static_cast<std::size_t>(r + 1)]);
        }
        const CLogBytes record = records.Sub(r * SUBST_RECORD_BYTES, SUBST_RECORD_BYTES);
        const QString time = CodePageToWide(record.Text(0, SUBST_TIME_BYTES), CP_THREAD_ACP);
        const QString status = StatusText(record.U16(SUBST_STATUS_AT), record.U16(SUBST_SOURCE_AT));
        for (int p = 0; p < SUBST_PATHS; ++p) {
            sLogRow row;
            row.cells = {Sprintf(u"%d", r), from, to, time, status, Sprintf(u"%d", p + 1)};
            // The factors of neighbouring paths start 32 bytes apart: p = 1, k = 3 reads at
            // SUBST_FACTORS_AT + 44.
            for (int k = 0; k < SUBST_FACTORS; ++k)
                row.cells << Sprintf(u"%.3f", record.F32(SUBST_FACTORS_AT + 32 * p + 4 * k));
            table.rows.push_back(std::move(row));
        }
    }
}
