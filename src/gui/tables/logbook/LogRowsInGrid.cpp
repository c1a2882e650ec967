/*
 * Copies a log table into the grid, table row i to grid row first + i, with redrawing off until
 * all is set.
 */
#include "gui/tables/logbook/LogRowsInGrid.h"

#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "gui/ui/grid/GridCtrl.h"

void ShowLogRows(CGridCtrl& grid, const CLogTable& table)
{
    grid.SetRedraw(false);
    const int first = grid.GetFixedRowCount();
    grid.SetRowCount(first + static_cast<int>(table.rows.size()));
    const int columns = grid.GetColumnCount();
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const sLogRow& row = table.rows[i];
        const int r = first + static_cast<int>(i);
        // Cells beyond the grid's columns are dropped.
        for (int c = 0; c < row.cells.size() && c < columns; ++c)
            grid.SetItemText(r, c, row.cells[c]);
        if (row.warnColumn >= 0)
            grid.SetItemFgColour(r, row.warnColumn, LOG_WARN_COLOUR);
        // The cell holds a bare pointer: the definition must outlive its use.
        if (table.kind == LOG_KIND_PARAMETERS)
            grid.SetItemData(r, 1, reinterpret_cast<std::intptr_t>(row.definition));
        if (IsArchiveKind(table.kind))
            grid.SetItemData(r, 0, row.recordTime);
        // A hidden row keeps its place at height 0, so row numbers still match the table.
        if (row.hidden)
            grid.SetRowHeight(r, 0);
    }
    grid.SetRedraw(true);
}
