/*
 * Counts the rows not hidden, scanning them anew on each call.
 */
#include "core/tables/logbook/LogTable.h"

#include <algorithm>

int CLogTable::VisibleRowCount() const
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const sLogRow& r) { return !r.hidden; }));
}
