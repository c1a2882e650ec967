#include "gui/inspection/GridCal.h"

#include "core/inspection/CalibrationTable.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "gui/ui/style/Palette.h"

namespace {

constexpr int SHORT_ROWS = 3;

} // namespace

CGridCal::CGridCal(QWidget* parent, bool shortTable) : CSparkGrid(parent)
{
    SetColumnCount(sCalibrationTable::COLUMNS);
    SetRowCount(1 + (shortTable ? SHORT_ROWS : sCalibrationTable::ROWS));
    SetFixedRowCount(1);
    for (int row = 0; row < GetRowCount(); ++row)
        SetRowHeight(row, ROW_HEIGHT);
    SetItemText(0, 0, LoadLangString(shortTable ? IDS_REPORT_GC_TEST_NO : IDS_REPORT_TEST_NO));
    SetItemText(0, 1, LoadLangString(IDS_REPORT_ACTUAL));
    SetItemText(0, 2, LoadLangString(IDS_REPORT_TARGET));
    for (int column = 0; column < sCalibrationTable::COLUMNS; ++column)
        SetItemState(0, column, GVIS_READONLY);
    setFixedHeight(GetRowCount() * ROW_HEIGHT + 2 * frameWidth());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CGridCal::SetTable(const sCalibrationTable& table)
{
    for (int row = 1; row < GetRowCount() && row <= sCalibrationTable::ROWS; ++row)
        for (int column = 0; column < sCalibrationTable::COLUMNS; ++column)
            SetItemText(row, column, table.cell[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)]);
}

void CGridCal::GetTable(sCalibrationTable& table) const
{
    for (int row = 0; row < sCalibrationTable::ROWS; ++row)
        for (int column = 0; column < sCalibrationTable::COLUMNS; ++column)
            table.cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                row + 1 < GetRowCount() ? GetItemText(row + 1, column) : QString();
}

void CGridCal::SetCellsEditable(bool editable)
{
    for (int row = 1; row < GetRowCount(); ++row) {
        for (int column = 0; column < sCalibrationTable::COLUMNS; ++column) {
            SetItemState(row, column, editable ? 0 : GVIS_READONLY);
            SetItemBkColour(row, column, editable ? CLR_WHITE : CLR_READONLY);
        }
    }
}

void CGridCal::focusInEvent(QFocusEvent* e)
{
    CSparkGrid::focusInEvent(e);
    SetFocusCell(1, 0);
}

void CGridCal::resizeEvent(QResizeEvent* e)
{
    CSparkGrid::resizeEvent(e);
    FitColumns();
}

void CGridCal::FitColumns()
{
    const int width = viewport()->width();
    const int third = width / sCalibrationTable::COLUMNS;
    SetColumnWidth(0, third);
    SetColumnWidth(1, third);
    SetColumnWidth(2, width - 2 * third);
}
