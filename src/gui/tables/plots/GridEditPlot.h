#pragma once
// The curve table of the plot editor: one row per curve with its meter, value, limits,
// colour and line type. The Delete key asks the editor to delete the selected rows.
#include "gui/ui/grid/GridCtrl.h"

class CPlotEntry;

class CGridEditPlot : public CGridCtrl
{
    Q_OBJECT
public:
    enum EColumn { COL_USM, COL_NAME, COL_MIN, COL_MAX, COL_COLOUR, COL_LINE_TYPE, COLUMNS };
    static constexpr COLORREF NORMAL_BACK = 0xFFFFFF, NORMAL_TEXT = 0x483F33;
    static constexpr COLORREF HEADER_BACK = 0xDEDEDE;
    static constexpr COLORREF READ_ONLY = 0xEBEBEB;

    explicit CGridEditPlot(QWidget* parent = nullptr);

    // Appends the curve's row (the curve stays the caller's).
    void AddCurveRow(CPlotEntry* curve);
    // Writes the row's cells from the curve, the limit texts as given.
    void FillRow(int row, CPlotEntry* curve, const QString& minimum, const QString& maximum);
    CPlotEntry* Curve(int row) const;
    void SelectRows(const QList<int>& rows);

signals:
    void deleteKey();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
