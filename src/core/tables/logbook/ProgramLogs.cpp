/*
 * Appends the program's own history and communication log to a table, one row per entry, in the
 * order the source gives them.
 */
#include "core/tables/logbook/ProgramLogs.h"
#include "core/tables/logbook/LogTable.h"
#include "core/app/AppCore.h"
#include "core/util/CommLog.h"
#include "core/util/TimeUtils.h"

#include <mutex>

void FillHistoryRows(CLogTable& table)
{
    std::vector<sUsmHistEntry> entries;
    if (!AppCore() || !AppCore()->ReadHistory(entries))
        return;
    table.rows.reserve(table.rows.size() + entries.size());
    for (const sUsmHistEntry& e : entries)
        table.rows.push_back({{IsoToLocaleDateText(e.time), e.usm, e.op, e.msg}});
}

void FillCommLogRows(CLogTable& table)
{
    // Held for the whole loop, since the entries are shared and must not change while they are
    // walked.
    std::lock_guard guard(CommLogMutex());
    for (const sLog& e : CommLogEntries())
        table.rows.push_back({{FormatTime(e.time, false, false), e.source, e.text}});
}
