/*
 * Draws a table of the frame's meter: header rows, then two rows for each path, one per direction.
 * paintEvent walks the cells row by row, takes their places from StatsCellRect and the text and
 * fill of each data cell from DataCell, which reads the meter anew on every call. DataRowOf turns
 * a table row into a path and a direction for both of them. A value that belongs to the whole path
 * is returned for the path's second row only, so it appears once per pair.
 */
#include "gui/widgets/statistics/WidgetStatistics.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/statistics/StatisticsTable.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"

#include <array>

namespace {

constexpr int HEADER_STYLE = 2;
constexpr int DATA_STYLE = 1;
constexpr int HEADER_TEXT_TOP = 4;
constexpr int DATA_TEXT_TOP = 2;
constexpr COLORREF HEADER_FILL = 0xDEDEDE;
constexpr COLORREF PATH_FILL = 0xEBEBEB;
constexpr COLORREF GRID = 0xDEDEDE;
constexpr char16_t FIRST_DIRECTION = u'1', SECOND_DIRECTION = u'2';

// The header texts of row 1 and the slot whose unit row 2 shows (-1 none).
struct sColumnHead
{
    unsigned textId; // 0: none
    int unitSlot;
};
// Indexed by the column number, so the entries must stand in the order of the STATS_ columns. The
// slots serve only to look up a unit here; the values themselves come from DataCell.
constexpr std::array<sColumnHead, STATS_COLUMNS> HEADS = {{
    {IDS_STATS_PATH, -1},
    {0, -1},
    {IDS_AGC, SLOT_AGCDOWN0},
    {IDS_SNR, SLOT_SNRDOWN0},
    {IDS_SOS, SLOT_C0},
    {IDS_PERF_SHORT, SLOT_G0},
}};

// The path of a data row and whether it is the path's second row.
struct sDataRow
{
    int path;
    bool second;
};
// The row must be a data row. The sixth one has n = 5, which gives path 2 and its second row;
// paths count from 0.
sDataRow DataRowOf(int row)
{
    const int n = row - STATS_HEADER_ROWS;
    return {n / 2, n % 2 == 1};
}

} // namespace

CWidgetStatistics::CWidgetStatistics(QWidget* parent) : CDiagnosisWidget(parent) {}

int CWidgetStatistics::RowCount() const
{
    // Without a meter the table has the rows of USM_PATHS paths.
    return StatsRowCount(GetMeter() && GetMeter()->IsThreePath() ? 3 : USM_PATHS);
}

CWidgetStatistics::sCell CWidgetStatistics::DataCell(int row, int column) const
{
    sCell cell;
    const CUSM* meter = GetMeter();
    if (!meter)
        return cell;
    const sDataRow r = DataRowOf(row);
    const sUsmLimits& limits = meter->GetLimits();
    int slot = -1;
    EDiagState state = DIAG_OK;
    switch (column) {
    case STATS_PATH:
        // The path number counts from 1 on the screen, and only the second row carries it;
        // paintEvent moves it up between the two rows.
        if (r.second)
            cell.text = Sprintf(u"%d", r.path + 1);
        return cell;
    case STATS_DIRECTION:
        // Path 0 reads "1.1" in its first row and "1.2" in its second.
        cell.text = Sprintf(u"%d.%c", r.path + 1, r.second ? SECOND_DIRECTION : FIRST_DIRECTION);
        return cell;
    case STATS_AGC:
        // The first row shows the Up slot and the second the Down slot. Adding the path needs the
        // slots of one direction to follow each other in path order. CheckAgc gets the direction
        // as a flag, true for the first row, which must match the slot chosen here.
        slot = (r.second ? SLOT_AGCDOWN0 : SLOT_AGCUP0) + r.path;
        state = AgcCheckState(meter->CheckAgc(r.path, !r.second, nullptr, 0));
        break;
    case STATS_SNR:
        slot = (r.second ? SLOT_SNRDOWN0 : SLOT_SNRUP0) + r.path;
        state = BelowMinimumState(meter->GetValue(slot), limits.snrUsed, limits.snrMinWarning, limits.snrMinAlarm);
        break;
    case STATS_SOS:
        // One value serves both directions, so the first row stays empty. The state stays DIAG_OK,
        // so this column is never filled.
        if (!r.second)
            return cell;
        slot = SLOT_C0 + r.path;
        break;
    // The performance column, and whatever other column number is passed in.
    default:
        if (!r.second)
            return cell;
        slot = SLOT_G0 + r.path;
        state = BelowMinimumState(meter->GetValue(slot), limits.performanceUsed, limits.performanceMinWarning,
                                  limits.performanceMinAlarm);
        break;
    }
    meter->GetValueText(cell.text, slot);
    // A missing value gets no fill even if its check reports a warning or an alarm, so a colour
    // always belongs to a value on display.
    if (state != DIAG_OK && IsShownValue(meter->GetValue(slot))) {
        cell.filled = true;
        cell.fill = StateColour(state, 0);
    }
    return cell;
}

void CWidgetStatistics::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.DrawWidgetFrame(IDS_STATISTICS);
    const CUSM* meter = GetMeter();
    // The frame and title are already drawn, so without a meter the widget shows an empty frame.
    if (!meter)
        return;
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row) {
        const bool header = row < STATS_HEADER_ROWS;
        const bool secondRow = !header && DataRowOf(row).second;
        dc.SelectStyle(header ? HEADER_STYLE : DATA_STYLE);
        for (int column = 0; column < STATS_COLUMNS; ++column) {
            const QRect cell = StatsCellRect(row, column);
            const int right = cell.x() + cell.width() - STATS_TEXT_INSET;
            const bool merged = IsMergedStatsColumn(column);
            if (header) {
                const bool last = column == STATS_COLUMNS - 1;
                // The last header cell is filled one pixel further to the right than its
                // rectangle.
                dc.FillSolidRect(cell.adjusted(0, 0, last ? 1 : 0, 0), HEADER_FILL);
                const sColumnHead& head = HEADS[static_cast<std::size_t>(column)];
                QString text;
                if (row == 0 && head.textId)
                    text = LoadLangString(head.textId);
                else if (row == 1 && head.unitSlot >= 0)
                    meter->GetValueUnit(text, head.unitSlot);
                DrawTextAt(dc, right, cell.y() + HEADER_TEXT_TOP, DT_RIGHT | DT_TOP, text);
            } else if (!merged || secondRow) {
                const sCell c = DataCell(row, column);
                if (column == STATS_PATH)
                    dc.FillSolidRect(cell, PATH_FILL);
                // The fill leaves out the cell's first pixel column and first pixel row. Its right
                // and bottom edges are covered by the grid, which is therefore drawn after it.
                if (c.filled)
                    dc.FillSolidRect(cell.adjusted(1, 1, 0, 0), c.fill);
                const int rowTop = StatsRowTop(row);
                // Text shared by both directions starts half a row above the second row's top,
                // which puts it midway between the two rows.
                const int halfUp = secondRow && (merged || column == STATS_PATH) ? STATS_ROW_HEIGHT / 2 : 0;
                const int textRight = column == STATS_PATH ? cell.x() + cell.width() - STATS_PATH_INSET : right;
                DrawTextAt(dc, textRight, rowTop - halfUp + DATA_TEXT_TOP, DT_RIGHT | DT_TOP, c.text);
            }
            // Grid: right edge of every cell, bottom edge unless inside a merged pair.
            if (!merged || header || secondRow) {
                // The last pixels inside the cell: x = 10 and a width of 50 give r = 59.
                const int r = cell.x() + cell.width() - 1, b = cell.y() + cell.height() - 1;
                DrawVLine(dc, r, cell.y(), b, GRID, 1);
                dc.FillSolidRect(QRect(cell.x(), b, cell.width(), 1), GRID);
            }
        }
    }
}
