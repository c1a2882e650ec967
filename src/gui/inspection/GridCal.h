#pragma once
// One calibration table of the inspection report as a grid: a head row ("Test Nr.", "Ist",
// "Soll") over 5 rows of free text, or 3 for the gas chromatograph's short table; three
// columns of equal width.
#include "gui/ui/grid/SparkGrid.h"

struct sCalibrationTable;

class CGridCal : public CSparkGrid
{
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 17;

    CGridCal(QWidget* parent, bool shortTable);

    // Table row r into grid row r + 1, as far as the grid has rows.
    void SetTable(const sCalibrationTable& table);
    // Grid rows 1 to 5 into table rows 0 to 4; rows the grid does not have become empty.
    void GetTable(sCalibrationTable& table) const;
    // Editable cells on white, or read-only ones on the read-only grey.
    void SetCellsEditable(bool editable);
    int DataRows() const { return GetRowCount() - 1; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FitColumns();
};
