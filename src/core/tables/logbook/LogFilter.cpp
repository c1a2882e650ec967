/*
 * Sets the hidden flag of each row from a test the two filters supply. Apply judges every row
 * afresh, so a new filter replaces the earlier one instead of narrowing it further.
 */
#include "core/tables/logbook/LogFilter.h"
#include "core/tables/logbook/LogTable.h"
#include "core/util/StringUtils.h"

#include <functional>

namespace {

bool CellHas(const sLogRow& row, int column, const QString& text)
{
    // An empty text matches even where the row has no such column; a non-empty one fails there.
    if (text.isEmpty())
        return true;
    return column < row.cells.size() && StrStrNoCase(row.cells[column], text) >= 0;
}

int Apply(CLogTable& table, const std::function<bool(const sLogRow&)>& shown)
{
    int changed = 0;
    for (sLogRow& row : table.rows) {
        const bool hidden = !shown(row);
        // Counts changes only, so repeating the same filter on unchanged rows returns 0.
        if (hidden != row.hidden) {
            row.hidden = hidden;
            ++changed;
        }
    }
    return changed;
}

} // namespace

int FilterByText(CLogTable& table, const QStringList& texts, int firstColumn)
{
    return Apply(table, [&](const sLogRow& row) {
        for (int i = 0; i < texts.size(); ++i)
            if (!CellHas(row, firstColumn + i, texts[i]))
                return false;
        return true;
    });
}

int FilterByDateAndText(CLogTable& table, std::int64_t from, std::int64_t to, const QString& text1,
                        const QString& text2)
{
    return Apply(table, [&](const sLogRow& row) {
        // Widened to 64 bits to compare with the signed limits. If from is after to, every row is
        // hidden.
        const std::int64_t time = row.recordTime;
        return time >= from && time <= to && CellHas(row, 1, text1) && CellHas(row, 2, text2);
    });
}
