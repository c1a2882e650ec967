#pragma once
// The calibration points of the curve-correction window as a grid: flow in m3/h, flow in
// acfh, error and corrected error, one header row and an empty entry row at the end. A flow
// typed into one unit fills the other; a flow typed into the entry row appends a new one.
// Tab, Shift+Tab and Return walk the shown cells that take input, in reading order; Tab past
// the last (or Shift+Tab before the first) and Ctrl+Tab leave the grid. Return stays with the
// grid, edited or not, and never wraps to the first row.
#include "core/config/curvecorr/CurvePoints.h"
#include "gui/ui/grid/SparkGrid.h"

class CCurveCorrection;

class CGridKennKorr : public CSparkGrid
{
    Q_OBJECT
public:
    static constexpr int IDC_GRID = 1039;
    enum EColumn { COL_M3H = 0, COL_ACFH, COL_ERROR, COL_CORRECTED, COLUMN_COUNT };
    static constexpr COLORREF READ_ONLY_BACK = 0xEBEBEB;

    explicit CGridKennKorr(QWidget* parent = nullptr);

    // Which columns show and which take input, for the method, the input unit and the meter.
    void SetupColumns(bool interpolation, bool inputAcfh, bool meterHasCalibUnit);
    // The visible columns share the width equally; the last takes the remainder.
    void FitColumns();
    void OnLanguageChanged();

    // The point rows into points, sorted by flow: false at the first cell that is no number
    // (without quiet the focus goes there; FirstUnreadableRow names its row). Rows with a
    // flow of 0 or less are left out. Without quiet the grid is rewritten from the points.
    bool ReadPoints(CMpArr& points, bool quiet);
    // One row per point, then the entry row.
    void ShowPoints(const CMpArr& points);
    // The corrected error of every point row.
    void ShowCorrected(const CCurveCorrection& curve);

    // Rows above the entry row.
    int PointRowCount() const;
    // A row whose flow in m3/h reads as 0 or less, as the rows stand now.
    bool HasNonPositiveFlow() const;
    // The point row (from 1) of the cell at which the last reading stopped; 0 when it read.
    int FirstUnreadableRow() const { return m_unreadableRow; }
    // The texts a point row holds in its flow column of the input unit and its error column.
    QString FlowText(int pointRow) const;
    QString ErrorText(int pointRow) const;
    // Every row's flow and error cells as they read now, the entry row's too.
    QStringList Cells() const;

protected:
    // The columns follow the visible width, which is known only once the grid is laid out.
    bool viewportEvent(QEvent* e) override;
    // Next and previous skip the hidden columns and the cells that take no input.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

signals:
    // A cell was edited: the window's warning and Save button follow.
    void pointsChanged();
    // Point rows were deleted with the Delete key.
    void rowsDeleted();

private:
    void OnEndEdit(int row, int column);
    void OnDeleteQuery(const QList<int>& rows, bool* allow);
    void AppendEntryRow();
    void StyleRow(int row);
    // The next (or previous) shown cell that takes input after the current one, in reading
    // order; none past the last (or before the first).
    QModelIndex InputCellAfter(bool forward) const;
    // Tab and Shift+Tab, also with Ctrl, in the grid or in a cell's editor.
    void OnTabKey(QWidget* editor, bool forward, bool leave);

    int m_unreadableRow = 0;
    bool m_inputAcfh = false;
    bool m_m3hReadOnly = false;
    bool m_showCorrected = true;
    bool m_showM3h = true;
    bool m_showAcfh = false;
};
