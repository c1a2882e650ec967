/*
 * An editable table of calibration points: each row holds one flow in two units, its error and the
 * corrected error of a fit. The last row is an empty entry row; a flow typed there makes it a
 * point row and a new one is appended. OnEndEdit keeps both flow cells in step, so ReadPoints can
 * read them whichever unit is shown. Unless quiet, ReadPoints rewrites the rows through
 * ShowPoints, which leaves the corrected column empty, so ShowCorrected has to follow it. Tab and
 * Return find their target through InputCellAfter.
 */
#include "gui/config/curvecorr/GridKennKorr.h"

#include "core/config/curvecorr/CurveCorrection.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/textids/CurvecorrTextIds.h"

#include <QKeyEvent>

namespace {

// A number with a space where a minus would stand, so that the column's numbers line up; one
// that rounds to zero has no minus.
QString CellNumber(QStringView format, double value)
{
    // The sign is tested on the finished text: with %.2f, -0.001 prints as "-0.00", loses its
    // minus and then gets the space like a positive number.
    const QString text = WithoutSignOfZero(Sprintf(format, value));
    return text.startsWith(u'-') ? text : u' ' + text;
}

} // namespace

CGridKennKorr::CGridKennKorr(QWidget* parent) : CSparkGrid(parent)
{
    SetColumnCount(COLUMN_COUNT);
    SetFixedRowCount(1);
    SetRowCount(1);
    SetEditable(true);
    EnableRowDeletion(true);
    OnLanguageChanged();
    // Comes after the columns and the header row are set up. PointRowCount, ReadPoints and
    // OnDeleteQuery rely on the entry row being the last one.
    AppendEntryRow();
    connect(this, &CGridCtrl::endEdit, this, &CGridKennKorr::OnEndEdit);
    connect(this, &CGridCtrl::deleteQuery, this, &CGridKennKorr::OnDeleteQuery);
    connect(this, &CGridCtrl::rowDeleted, this, [this] { emit rowsDeleted(); });
}

void CGridKennKorr::OnLanguageChanged()
{
    // The units as the input choice and the chart name them.
    SetItemText(0, COL_M3H, QStringLiteral("Q[%1]").arg(LoadLangString(IDS_KK_M3H)));
    SetItemText(0, COL_ACFH, QStringLiteral("Q[%1]").arg(LoadLangString(IDS_KK_ACFH)));
    SetItemText(0, COL_ERROR, LoadLangString(IDS_KK_COLUMN_ERROR) + QStringLiteral("[%]"));
    SetItemText(0, COL_CORRECTED, LoadLangString(IDS_KK_COLUMN_CORRECTED) + QStringLiteral("[%]"));
}

// Interpolation, or a meter with a calibration unit, shows only the flow column of the input unit.
// A polynomial with ACFH input and no calibration unit shows both, the m3/h one locked and filled
// by OnEndEdit.
void CGridKennKorr::SetupColumns(bool interpolation, bool inputAcfh, bool meterHasCalibUnit)
{
    m_inputAcfh = inputAcfh;
    // The polynomial runs in m3/h on a meter without a calibration unit: the m3/h column
    // shows what the fit takes.
    const bool all = !interpolation && inputAcfh && !meterHasCalibUnit;
    m_m3hReadOnly = all;
    m_showM3h = all || !inputAcfh;
    m_showAcfh = all || inputAcfh;
    m_showCorrected = !interpolation;
    // Rows already there carry the read-only state of the former choice; rows added later are
    // styled as they are inserted.
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row)
        StyleRow(row);
    FitColumns();
}

void CGridKennKorr::StyleRow(int row)
{
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        const bool readOnly = column == COL_CORRECTED || (column == COL_M3H && m_m3hReadOnly);
        SetItemState(row, column, readOnly ? GVIS_READONLY : 0);
        SetItemBkColour(row, column, readOnly ? READ_ONLY_BACK : CLR_DEFAULT);
    }
}

void CGridKennKorr::FitColumns()
{
    const bool shown[COLUMN_COUNT] = {m_showM3h, m_showAcfh, true, m_showCorrected};
    int visible = 0, last = 0;
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        if (shown[column]) {
            ++visible;
            last = column;
        }
    }
    const int total = viewport()->width();
    // The error column is shown in every case, so the divisor is at least 1. The last visible
    // column takes the remainder: 400 pixels over three columns give 133, 133 and 134.
    const int each = total / visible;
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        // Hidden, not only narrowed: a column of width 0 would still take the cursor and
        // the keys typed after Tab.
        setColumnHidden(column - GetFixedColumnCount(), !shown[column]);
        if (shown[column])
            SetColumnWidth(column, column == last ? total - each * (visible - 1) : each);
    }
}

bool CGridKennKorr::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::Resize)
        FitColumns();
    return CSparkGrid::viewportEvent(e);
}

// Counts the cells in reading order as row * columns + column. With four columns, row 1 column 2
// is cell 6; if 7 is read-only, the result is 8, row 2 column 0. Without a current cell the search
// starts just outside the range. It does not wrap: past either end the index is invalid.
QModelIndex CGridKennKorr::InputCellAfter(bool forward) const
{
    const QModelIndex current = currentIndex();
    const int columns = model()->columnCount();
    const int cells = model()->rowCount() * columns;
    const int step = forward ? 1 : -1;
    const int start = current.isValid() ? current.row() * columns + current.column() : forward ? -1 : cells;
    for (int cell = start + step; cell >= 0 && cell < cells; cell += step) {
        const QModelIndex index = model()->index(cell / columns, cell % columns);
        if (!isRowHidden(index.row()) && !isColumnHidden(index.column()) && (index.flags() & Qt::ItemIsEditable))
            return index;
    }
    return {};
}

QModelIndex CGridKennKorr::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Qt's closeEditor asks moveCursor for the cell to edit next, so its EditNextItem and
    // EditPreviousItem hints follow the same path as Tab.
    if (action == MoveNext || action == MovePrevious)
        return InputCellAfter(action == MoveNext);
    return CSparkGrid::moveCursor(action, modifiers);
}

bool CGridKennKorr::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!CSparkGrid::edit(index, trigger, event))
        return false;
    // Qt calls the event filter installed last first, so the grid sees Return and Tab before the
    // delegate does.
    if (QWidget* editor = indexWidget(index))
        editor->installEventFilter(this);
    return true;
}

bool CGridKennKorr::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab on a cell not being edited come here before any key handling.
    OnTabKey(nullptr, next, false);
    return true;
}

void CGridKennKorr::OnTabKey(QWidget* editor, bool forward, bool leave)
{
    // What was typed counts first: a flow typed into the entry row appends the next one.
    if (editor)
        commitData(editor);
    // Looked up only after the commit, so that a row just appended counts as a target.
    const QModelIndex next = leave ? QModelIndex() : InputCellAfter(forward);
    if (editor)
        closeEditor(editor, !next.isValid() ? QAbstractItemDelegate::NoHint
                            : forward       ? QAbstractItemDelegate::EditNextItem
                                            : QAbstractItemDelegate::EditPreviousItem);
    else if (next.isValid())
        setCurrentIndex(next);
    if (!next.isValid()) {
        // The grid takes the focus first, so that the move starts from it and not from the closing
        // editor. The base method is named outright because this class's override would call
        // OnTabKey again without end.
        setFocus();
        QWidget::focusNextPrevChild(forward);
    }
}

bool CGridKennKorr::eventFilter(QObject* watched, QEvent* e)
{
    // Return in a cell's editor keeps what was typed and goes on as Tab does, but stays at
    // the last cell; the editor's own handling would only close it.
    auto* editor = qobject_cast<QWidget*>(watched);
    // Cell editors are children of the viewport; events of other watched objects go on to the base
    // class.
    if (e->type() == QEvent::KeyPress && editor && editor->parent() == viewport()) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Shift+Tab can arrive as Backtab or as Tab with Shift; both go backward.
            OnTabKey(editor, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier),
                     key->modifiers() & Qt::ControlModifier);
            return true;
        }
    }
    return CSparkGrid::eventFilter(watched, e);
}

void CGridKennKorr::keyPressEvent(QKeyEvent* e)
{
    // Return on a cell not being edited moves on too, and never reaches the window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (const QModelIndex next = InputCellAfter(true); next.isValid() && !IsEditing())
            setCurrentIndex(next);
        e->accept();
        return;
    }
    // Ctrl+Tab leaves the grid wherever the cursor is.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        // Qt does not turn Tab with Ctrl into focusNextPrevChild, so the key is handled here.
        OnTabKey(nullptr, e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier), true);
        return;
    }
    CSparkGrid::keyPressEvent(e);
}

int CGridKennKorr::PointRowCount() const
{
    // A header, three points and the entry row are five rows: 5 - 1 - 1 = 3.
    return GetRowCount() - GetFixedRowCount() - 1;
}

QString CGridKennKorr::FlowText(int pointRow) const
{
    return GetItemText(GetFixedRowCount() + pointRow, m_inputAcfh ? COL_ACFH : COL_M3H).trimmed();
}

QString CGridKennKorr::ErrorText(int pointRow) const
{
    return GetItemText(GetFixedRowCount() + pointRow, COL_ERROR).trimmed();
}

// Includes the entry row, so a half-typed point changes the list. The corrected column is left
// out, so ShowCorrected does not change it.
QStringList CGridKennKorr::Cells() const
{
    QStringList cells;
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        for (int column : {COL_M3H, COL_ACFH, COL_ERROR})
            cells << GetItemText(row, column).trimmed();
    }
    return cells;
}

// Looks at the m3/h cell even when that column is hidden. OnRowsDeleted uses the answer to decide
// on a new reading, which drops such rows.
bool CGridKennKorr::HasNonPositiveFlow() const
{
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        double flow = 0;
        if (ParseDouble(GetItemText(row, COL_M3H), flow) && flow <= 0)
            return true;
    }
    return false;
}

// On failure the caller's points stay as they were, because rows are gathered in a local list
// first.
bool CGridKennKorr::ReadPoints(CMpArr& points, bool quiet)
{
    CMpArr read;
    m_unreadableRow = 0;
    const int last = GetRowCount() - 1;
    for (int row = GetFixedRowCount(); row <= last; ++row) {
        // The entry row is skipped only while both cells are empty; once begun, it is read like
        // the others.
        if (row == last && GetItemText(row, COL_M3H).trimmed().isEmpty()
            && GetItemText(row, COL_ERROR).trimmed().isEmpty())
            continue;
        double values[3] = {0, 0, 0};
        const int columns[3] = {COL_M3H, COL_ACFH, COL_ERROR};
        for (int i = 0; i < 3; ++i) {
            if (!ParseDouble(GetItemText(row, columns[i]), values[i])) {
                // Counted from 1 without the header: grid row 3 gives 3 - 1 + 1 = 3.
                m_unreadableRow = row - GetFixedRowCount() + 1;
                if (!quiet) {
                    SetFocusCell(row, columns[i]);
                    setFocus();
                }
                return false;
            }
        }
        // Tested after all three cells were parsed, so even a row with zero flow must be readable.
        // ShowPoints then removes it from the grid too.
        if (values[0] <= 0)
            continue;
        read.push_back({values[0], values[1], values[2]});
    }
    SortByFlow(read);
    points = read;
    if (!quiet)
        ShowPoints(points);
    return true;
}

void CGridKennKorr::ShowPoints(const CMpArr& points)
{
    SetRedraw(false);
    // This cuts off the entry row as well, so it is appended again after the points.
    SetRowCount(GetFixedRowCount());
    for (const sMp& point : points) {
        const int row = InsertRow(CellNumber(u"%g", point.qm3h));
        SetItemText(row, COL_ACFH, CellNumber(u"%g", point.qacfh));
        SetItemText(row, COL_ERROR, CellNumber(u"%g", point.e));
        StyleRow(row);
    }
    AppendEntryRow();
    SetRedraw(true);
}

// Row i is matched with point i by position alone, so the grid must show the curve's points in the
// same order, as it does right after ReadPoints. The smaller count limits the loop.
void CGridKennKorr::ShowCorrected(const CCurveCorrection& curve)
{
    const int rows = std::min(PointRowCount(), static_cast<int>(curve.points.size()));
    for (int i = 0; i < rows; ++i)
        SetItemText(GetFixedRowCount() + i, COL_CORRECTED,
                    CellNumber(u"%.2f", curve.CorrectedError(curve.points[static_cast<std::size_t>(i)])));
}

void CGridKennKorr::AppendEntryRow()
{
    StyleRow(InsertRow(QString()));
}

void CGridKennKorr::OnEndEdit(int row, int column)
{
    double value = 0;
    if (column == COL_M3H || column == COL_ACFH) {
        // The other unit follows; a flow cleared or no number clears it, so that no hidden
        // cell keeps the flow the row no longer shows.
        const bool read = ParseDouble(GetItemText(row, column), value);
        if (column == COL_M3H)
            SetItemText(row, COL_ACFH, read ? WithoutSignOfZero(Sprintf(u"%g", value * M3H_TO_ACFH)) : QString());
        else
            SetItemText(row, COL_M3H, read ? WithoutSignOfZero(Sprintf(u"%g", value * ACFH_TO_M3H)) : QString());
    }
    // The m3/h cell decides for both units, since a readable ACFH flow has just filled it. An
    // error typed alone appends nothing.
    if (row == GetRowCount() - 1 && !GetItemText(row, COL_M3H).isEmpty()) {
        AppendEntryRow();
        // The cursor returns to the edited cell because InputCellAfter searches from the current
        // one.
        SetFocusCell(row, column);
    }
    emit pointsChanged();
}

// One entry row among the selected rows refuses the whole deletion, not just its own.
void CGridKennKorr::OnDeleteQuery(const QList<int>& rows, bool* allow)
{
    // The entry row stays.
    if (rows.contains(GetRowCount() - 1))
        *allow = false;
}
