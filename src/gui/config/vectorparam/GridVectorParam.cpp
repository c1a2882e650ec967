/*
 * Shows calculated parameter rows in a grid below one heading row, where only the values can be
 * edited. AddRows fills the cells, and the picture in the status column then serves as the row's
 * state, which HasErrorRow reads. When a value edit ends, a cross becomes a warning and a queued
 * message tells the window, which can read the values back with RowsFromGrid. The write grid also
 * keeps each row's macro, status and comment, so that ShowDefinitions can match the rows to
 * another meter without a new calculation.
 */
#include "gui/config/vectorparam/GridVectorParam.h"

#include "core/config/vectorparam/VectorParamFiles.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/VectorparamTextIds.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/widgets/AppMessage.h"

#include <QHeaderView>

namespace {

// Rows as high as the grid's steps.
constexpr int ROW_HEIGHT = 19;

} // namespace

// Null without a meter or a catalogue, so callers need not test for either first.
const Cusewert* FindWriteDefinition(const CUSM* meter, const QString& macro)
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    return meter && catalogue ? catalogue->FindByMacro(meter, macro) : nullptr;
}

// Only the value field is filled in; the rows correspond to the grid by position.
CVectorRows RowsFromGrid(const CGridVectorParam& grid)
{
    const int count = std::max(0, grid.GetRowCount() - grid.GetFixedRowCount());
    CVectorRows rows(count);
    // Skips the one heading row that SetupGrid fixes: grid row 1 gives row 0.
    for (int i = 0; i < count; ++i)
        rows.SetText(i, VP_FIELD_VALUE, grid.GetItemText(i + 1, CGridVectorParam::COLUMN_VALUE));
    return rows;
}

CGridVectorParam::CGridVectorParam(QWidget* parent) : CSparkGrid(parent)
{
    connect(this, &CGridCtrl::endEdit, this, &CGridVectorParam::OnCellEditEnd);
}

// Leaves the grid with its heading row alone; the fixed row count set here is the offset by which
// the other methods turn a row index into a grid row.
void CGridVectorParam::SetupGrid()
{
    PreSubclassWindow();
    GetDefaultCell(false).fore = CLR_TEXT;
    GetDefaultCell(false).back = CLR_WHITE;
    GetDefaultCell(false).height = ROW_HEIGHT;
    GetDefaultCell(true).height = ROW_HEIGHT;
    verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    SetColumnCount(VP_FIELD_COUNT);
    SetFixedRowCount(1);
    SetFixedColumnCount(0);
    SetRowCount(1);
    SetEditable(true);
    SetHeadings();
}

void CGridVectorParam::SetHeadings()
{
    const QStringList titles = VectorColumnTitles();
    for (int column = 0; column < VP_FIELD_COUNT; ++column)
        SetItemText(0, column, titles.value(column));
}

// Equal widths, with the division's remainder going to the last column so that no gap is left. If
// there were 4 columns in 403 pixels, they would get 100, 100, 100 and 103.
void CGridVectorParam::SizeColumns()
{
    const int width = viewport()->width();
    const int each = width / VP_FIELD_COUNT;
    for (int column = 0; column < VP_FIELD_COUNT - 1; ++column)
        SetColumnWidth(column, each);
    SetColumnWidth(VP_FIELD_COUNT - 1, width - each * (VP_FIELD_COUNT - 1));
}

void CGridVectorParam::resizeEvent(QResizeEvent* e)
{
    CSparkGrid::resizeEvent(e);
    // Fitting the columns may show or hide a scroll bar, which resizes again.
    if (m_sizing)
        return;
    m_sizing = true;
    FitColumnsToWidth();
    m_sizing = false;
}

void CGridVectorParam::FitColumnsToWidth()
{
    int total = 0;
    for (int column = 0; column < VP_FIELD_COUNT; ++column)
        total += GetColumnWidth(column);
    // Without any width there are no proportions to keep, and the division by total below would
    // fail.
    if (total <= 0) {
        SizeColumns();
        return;
    }
    // The columns keep their proportions, so that one the user widened stays wider.
    const int width = viewport()->width();
    int used = 0;
    for (int column = 0; column < VP_FIELD_COUNT - 1; ++column) {
        // Multiplies before dividing to keep precision: a column of 100 in a total of 300 becomes
        // 150 in a view of 450. What rounding down loses goes to the last column.
        const int w = GetColumnWidth(column) * width / total;
        SetColumnWidth(column, w);
        used += w;
    }
    SetColumnWidth(VP_FIELD_COUNT - 1, std::max(0, width - used));
}

void CGridVectorParam::Clear()
{
    // Ends an open edit while its row still exists.
    EndEditing();
    SetRowCount(GetFixedRowCount());
}

int CGridVectorParam::StatusIcon(const QString& status)
{
    switch (VectorRowStatusOf(status)) {
    case VP_STATUS_OK: return IDP_STATE_OK;
    case VP_STATUS_WARNING: return IDP_STATE_WARNING;
    case VP_STATUS_ERROR: return IDP_STATE_ALARM;
    default: return -1;
    }
}

// The picture is set even where the text is hidden, because HasErrorRow and OnCellEditEnd go by
// the picture.
void CGridVectorParam::SetRowStatus(int row, const QString& status)
{
    SetItemImage(row, COLUMN_STATUS, StatusIcon(status));
    SetItemText(row, COLUMN_STATUS, ShowsStatusText() ? status : QString());
}

// A row whose cross has become a warning after an edit no longer counts, nor does an exempt one.
bool CGridVectorParam::HasErrorRow() const
{
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        if (GetItemImage(row, COLUMN_STATUS) == IDP_STATE_ALARM && !IsExempt(row))
            return true;
    }
    return false;
}

// The read-only flag is more than a lock: ShowDefinitions takes it as the mark of a row whose
// definition was missing.
void CGridVectorParam::SetValueEditable(int row, bool editable)
{
    SetItemState(row, COLUMN_VALUE, editable ? 0 : GVIS_READONLY);
    SetItemBkColour(row, COLUMN_VALUE, editable ? CLR_WHITE : CLR_READONLY);
}

// Columns and fields share their numbering, so a field's text goes into the column of the same
// index.
void CGridVectorParam::AddRows(const CVectorRows& rows)
{
    SetRedraw(false);
    Clear();
    SetRowCount(GetFixedRowCount() + rows.Count());
    for (int i = 0; i < rows.Count(); ++i) {
        const int row = i + GetFixedRowCount();
        for (int column = 0; column < VP_FIELD_COUNT; ++column) {
            SetItemText(row, column, rows.Text(i, column));
            if (column != COLUMN_VALUE) {
                SetItemState(row, column, GVIS_READONLY);
                SetItemBkColour(row, column, CLR_READONLY);
            }
        }
        SetValueEditable(row, true);
        // Follows the loop because it replaces the plain status text written there with the
        // picture, and with text only where the grid shows it.
        SetRowStatus(row, rows.Text(i, VP_FIELD_STATUS));
    }
    SetRedraw(true);
}

void CGridVectorParam::OnCellEditEnd(int row, int column)
{
    if (GetItemImage(row, COLUMN_STATUS) == IDP_STATE_ALARM)
        SetItemImage(row, COLUMN_STATUS, IDP_STATE_WARNING);
    // Sent once the edit has ended: its receiver fills the grid anew.
    if (column == COLUMN_VALUE) {
        // The grid is the context object, so Qt drops the call if the grid is destroyed before it
        // runs.
        QMetaObject::invokeMethod(
            this,
            [this, row] {
                // The row counts the heading, so the first value row is 1; the grid's pointer
                // tells the receiver which grid was edited.
                SendAppMessage(window(), WM_APP_VECTORPARAM_EDITED, static_cast<std::uintptr_t>(row),
                               reinterpret_cast<std::intptr_t>(this));
            },
            Qt::QueuedConnection);
    }
}

bool CGridVectorParam::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        SetHeadings();
        return true;
    }
    return CSparkGrid::event(e);
}

void CGridVectorParam_StatisticalValues::SetRows(const CVectorRows& rows)
{
    AddRows(rows);
}

void CGridVectorParam_WriteValues::SetRows(CUSM* meter, const CVectorRows& rows)
{
    // The macros are kept here because ShowDefinitions overwrites the first column with display
    // texts. The list must be complete before that call, which looks rows up by position.
    m_sources.clear();
    for (int i = 0; i < rows.Count(); ++i)
        m_sources.push_back({rows.Text(i, VP_FIELD_NAME), rows.Text(i, VP_FIELD_STATUS), rows.Text(i, VP_FIELD_COMMENT)});
    AddRows(rows);
    ShowDefinitions(meter);
}

// Can be called again for another meter without losing edits, as the value texts are not touched.
// With a null meter every row is shown as not found. The pointer is kept for GetDefinition, so a
// meter that goes away has to be replaced by another call first.
void CGridVectorParam_WriteValues::ShowDefinitions(CUSM* meter)
{
    m_meter = meter;
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        const auto i = static_cast<std::size_t>(row - GetFixedRowCount());
        if (i >= m_sources.size())
            break;
        const sRowSource& source = m_sources[i];
        // Read before the row is changed. Straight after AddRows it is false for each row, so the
        // status and comment just written stand.
        const bool wasMissing = GetItemState(row, COLUMN_VALUE) & GVIS_READONLY;
        if (const Cusewert* def = FindWriteDefinition(m_meter, source.macro)) {
            SetItemText(row, 0, def->GetDisplayText(m_meter));
            // Only a row that was missing gets its calculated status and comment back; on the
            // others the warning set by an edit survives.
            if (wasMissing) {
                SetValueEditable(row, true);
                SetRowStatus(row, source.status);
                SetItemText(row, COLUMN_COMMENT, source.comment);
            }
            continue;
        }
        SetItemText(row, 0, source.macro);
        SetValueEditable(row, false);
        SetRowStatus(row, LoadLangString(IDS_VP_FAILED));
        SetItemText(row, COLUMN_COMMENT, Sprintf(LoadLangString(IDS_MACRO_NOT_FOUND), source.macro));
    }
    Refresh();
}

// Null for the heading, for a row past the end and for a macro the meter's catalogue lacks. With
// one heading row, grid row 3 looks up source 2.
const Cusewert* CGridVectorParam_WriteValues::GetDefinition(int row) const
{
    const int i = row - GetFixedRowCount();
    if (i < 0 || row >= GetRowCount() || i >= static_cast<int>(m_sources.size()))
        return nullptr;
    return FindWriteDefinition(m_meter, m_sources[static_cast<std::size_t>(i)].macro);
}
