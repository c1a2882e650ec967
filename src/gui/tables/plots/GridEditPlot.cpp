/*
 * Fills and reads the rows of a plot's curve table. Each row carries the address of its curve as
 * item data of its COL_USM cell, written by FillRow and read back by Curve, so a curve must
 * outlive its row. AddCurveRow appends an empty row and has FillRow write it, while the Delete key
 * leaves as a signal and changes no row here.
 */
#include "gui/tables/plots/GridEditPlot.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/platform/Format.h"
#include "core/tables/plots/PlotLineType.h"
#include "core/tables/plots/PlotList.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/PlotsTextIds.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/grid/GridCell.h"
#include "gui/ui/grid/GridModel.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

CGridEditPlot::CGridEditPlot(QWidget* parent) : CGridCtrl(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

CPlotEntry* CGridEditPlot::Curve(int row) const
{
    return reinterpret_cast<CPlotEntry*>(GetItemData(row, COL_USM));
}

void CGridEditPlot::AddCurveRow(CPlotEntry* curve)
{
    const int row = InsertRow(QString());
    // %g drops trailing zeros, so a minimum of 2.50 shows as 2.5.
    FillRow(row, curve, Sprintf(u"%g", curve->minimum), Sprintf(u"%g", curve->maximum));
    SetFocusCell(-1, -1);
    Refresh();
}

void CGridEditPlot::FillRow(int row, CPlotEntry* curve, const QString& minimum, const QString& maximum)
{
    SetItemData(row, COL_USM, reinterpret_cast<std::intptr_t>(curve));
    SetItemText(row, COL_USM, curve->GetUsmText());
    SetItemText(row, COL_NAME, curve->definition->GetText());
    SetItemText(row, COL_MIN, minimum);
    SetItemText(row, COL_MAX, maximum);
    // A curve with ALL_USM shows the automatic-colour text in the normal text colour; its own
    // colour is not used in the cell.
    const bool all = curve->which == ALL_USM;
    SetItemText(row, COL_COLOUR, LoadLangString(all ? IDS_PLOT_AUTO_COLOUR : IDS_PLOT_COLOUR));
    SetItemFgColour(row, COL_COLOUR, all ? NORMAL_TEXT : curve->colour);
    for (int column : {COL_USM, COL_NAME, COL_COLOUR})
        SetItemState(row, column, GVIS_READONLY);
    for (int column : {COL_MIN, COL_MAX})
        SetItemFormat(row, column, DT_RIGHT | DT_VCENTER);
    QStringList types;
    // Line types count from 1, so the first combo entry, at index 0, is type 1.
    for (int type = 1; type <= PlotLineTypeCount(); ++type)
        types << QString::number(type);
    SetCellCombo(row, COL_LINE_TYPE, types);
    SetItemText(row, COL_LINE_TYPE, QString::number(curve->lineType));
}

void CGridEditPlot::SelectRows(const QList<int>& rows)
{
    // The select calls below only add rows, so the old selection has to go first.
    clearSelection();
    for (int row : rows)
        selectionModel()->select(Model()->BodyIndex(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CGridEditPlot::keyPressEvent(QKeyEvent* e)
{
    // While a cell is being edited, Delete belongs to the cell's text and goes to the base class.
    if (e->key() == Qt::Key_Delete && !IsEditing()) {
        emit deleteKey();
        return;
    }
    CGridCtrl::keyPressEvent(e);
}
