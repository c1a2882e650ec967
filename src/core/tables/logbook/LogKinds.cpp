/*
 * Holds the grid's layout per log kind: names and column counts come from tables indexed by the
 * kind number, headers and widths from a switch over it. The widths take the fixed columns first
 * and give the last column, or in the parameter log the last two, what is left of the client
 * width. Header, count and width lists of a kind must stay equally long.
 */
#include "core/tables/logbook/LogKinds.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/LangStrings.h"

#include <algorithm>
#include <numeric>

namespace {

// The order follows the numbers of ELogKind, because the kind is used directly as the index; the
// same holds for COLUMN_COUNTS.
constexpr unsigned KIND_NAMES[LOG_KIND_COUNT] = {
    IDS_LOG_KIND_HISTORY, IDS_LOG_KIND_PARAMETERS, IDS_LOG_KIND_EVENTS, IDS_LOG_KIND_COMMLOG,
    IDS_LOG_KIND_SUBSTITUTES, IDS_LOG_KIND_PERIOD, IDS_LOG_KIND_DAY, IDS_LOG_KIND_MONTH,
};

constexpr int COLUMN_COUNTS[LOG_KIND_COUNT] = {4, 5, 3, 3, 14, 61, 61, 61};

// Fixed widths and the width the rest of the client area may not shrink below.
constexpr int TIME_WIDTH = 125;
constexpr int MIN_REST = 30;
constexpr int VALUES_SPLIT_MIN = 62;   // the parameter log halves its rest from this width on
constexpr int SUBST_FIXED[] = {60, 70, 70, 100, 70, 50, 70, 70, 70, 70, 70, 70, 70};
constexpr int SUBST_MIN_REST = 70;
constexpr int ARCHIVE_COLUMN_WIDTH = 120;

// What the fixed columns leave of the client width, but at least minimum; in a narrow window the
// columns together are then wider than the client area.
int Rest(int clientWidth, const std::vector<int>& fixed, int minimum)
{
    return std::max(clientWidth - std::accumulate(fixed.begin(), fixed.end(), 0), minimum);
}

} // namespace

QString GetLogKindName(int kind)
{
    return kind >= 0 && kind < LOG_KIND_COUNT ? LoadLangString(KIND_NAMES[kind]) : QString();
}

int LogColumnCount(int kind)
{
    return kind >= 0 && kind < LOG_KIND_COUNT ? COLUMN_COUNTS[kind] : 0;
}

QStringList LogColumnHeaders(int kind)
{
    std::vector<unsigned> ids;
    switch (kind) {
    case LOG_KIND_HISTORY: ids = {IDS_LOGBOOK_TIME, IDS_USM, IDS_LOG_USER, IDS_LOG_EVENT}; break;
    case LOG_KIND_PARAMETERS:
        ids = {IDS_LOGBOOK_TIME, IDS_LOG_COORDINATE, IDS_LOG_NAME, IDS_LOG_OLD_VALUE, IDS_LOG_NEW_VALUE};
        break;
    case LOG_KIND_EVENTS: ids = {IDS_LOGBOOK_TIME, IDS_LOG_TYPE, IDS_LOG_INFO}; break;
    case LOG_KIND_COMMLOG: ids = {IDS_LOGBOOK_TIME, IDS_USM, IDS_LOG_MESSAGE}; break;
    case LOG_KIND_SUBSTITUTES:
        ids = {IDS_LOG_RANGE, IDS_LOG_FROM_SPEED, IDS_LOG_TO_SPEED, IDS_LOGBOOK_TIME, IDS_LOG_STATUS, IDS_PATH};
        // Counts up from the first path's id, so the ids of the eight factor titles must be
        // consecutive and in path order.
        for (int p = 0; p < SUBST_PATHS; ++p)
            ids.push_back(IDS_LOG_FACTOR_P1 + static_cast<unsigned>(p));
        break;
    // Archive kinds end here too and get an empty list.
    default: break;
    }
    QStringList headers;
    for (unsigned id : ids)
        headers << LoadLangString(id);
    return headers;
}

std::vector<int> LogColumnWidths(int kind, int w)
{
    std::vector<int> widths;
    switch (kind) {
    case LOG_KIND_HISTORY: widths = {TIME_WIDTH, 150, 100}; break;
    case LOG_KIND_PARAMETERS: {
        widths = {TIME_WIDTH, 90, 120};
        const int rest = w - std::accumulate(widths.begin(), widths.end(), 0);
        // A width of 535 leaves 200 after the fixed 335, split 100 and 100. With 396 the rest is
        // 61: the old value gets 30 and the new one 31. With 335 nothing is left and both get 30.
        const int old = rest < VALUES_SPLIT_MIN ? MIN_REST : rest / 2;
        widths.push_back(old);
        widths.push_back(std::max(rest - old, MIN_REST));
        return widths;
    }
    case LOG_KIND_EVENTS: widths = {TIME_WIDTH, 70}; break;
    case LOG_KIND_COMMLOG: widths = {TIME_WIDTH, 150}; break;
    case LOG_KIND_SUBSTITUTES:
        // Thirteen fixed columns take 910 pixels, and the fourteenth gets the rest: 90 at a width
        // of 1000, and 70 from 980 downwards.
        widths.assign(std::begin(SUBST_FIXED), std::end(SUBST_FIXED));
        widths.push_back(Rest(w, widths, SUBST_MIN_REST));
        return widths;
    case LOG_KIND_PERIOD_ARCHIVE:
    case LOG_KIND_DAY_ARCHIVE:
    case LOG_KIND_MONTH_ARCHIVE:
        widths.push_back(TIME_WIDTH);
        // 61 columns less the time and the last one make 59 of 120 pixels. With the time column
        // they take 7205, so the last column grows past 120 only in a client area wider than 7325.
        widths.insert(widths.end(), LogColumnCount(kind) - 2, ARCHIVE_COLUMN_WIDTH);
        widths.push_back(Rest(w, widths, ARCHIVE_COLUMN_WIDTH));
        return widths;
    default: return widths;
    }
    // Shared end of the history, event and communication logs, whose last column takes the rest.
    // The event log at 500 pixels gives it 500 - 195 = 305.
    widths.push_back(Rest(w, widths, MIN_REST));
    return widths;
}
