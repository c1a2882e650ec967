/*
 * Stores every cell in one rectangular table, fixed cells first, and shows Qt only the part after
 * them. Grid coordinates therefore differ from model indexes by the fixed counts, and each signal
 * or index has to be shifted. Changes at the end of the body, or of single rows, go out as
 * insertions and removals, while a change to the fixed area resets the whole model. Code that
 * writes through Cell() sends no signal by itself and needs CellChanged afterwards for views to
 * notice.
 */
#include "gui/ui/grid/GridModel.h"

CGridModel::CGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Cells that lie inside both the old and the new size keep their contents. The fixed counts are
// cut to the new totals, so the body's size can reach 0 but not go negative. Being a reset, it
// costs the views their selection and current cell.
void CGridModel::Resize(int rows, int columns, int fixedRows, int fixedColumns)
{
    beginResetModel();
    m_rows = rows;
    m_columns = columns;
    m_fixedRows = qMin(fixedRows, rows);
    m_fixedColumns = qMin(fixedColumns, columns);
    m_cells.resize(static_cast<size_t>(rows));
    for (auto& row : m_cells)
        row.resize(static_cast<size_t>(columns));
    endResetModel();
}

bool CGridModel::SetRowCount(int rows)
{
    if (rows < 0)
        return false;
    // Cutting into the fixed rows changes the headers as well, which a removal of body rows can't
    // express. A count equal to the fixed rows still takes the path below and just empties the
    // body.
    if (rows < m_fixedRows) {
        Resize(rows, m_columns, m_fixedRows, m_fixedColumns);
        return true;
    }
    // Body rows come and go at the end: the view keeps its editor, selection, focus cell,
    // row heights and spans, and appending row by row stays cheap.
    if (rows > m_rows) {
        // Qt wants the first and last new body row, both inclusive: with 1 fixed row, growing from
        // 3 to 5 rows announces body rows 2 to 3.
        beginInsertRows(QModelIndex(), m_rows - m_fixedRows, rows - m_fixedRows - 1);
        // New rows get their full width at once, because Cell() checks only the counts before it
        // indexes the vectors.
        m_cells.resize(static_cast<size_t>(rows), std::vector<sGridCell>(static_cast<size_t>(m_columns)));
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows - m_fixedRows, m_rows - m_fixedRows - 1);
        m_cells.resize(static_cast<size_t>(rows));
        m_rows = rows;
        endRemoveRows();
    }
    return true;
}

bool CGridModel::SetColumnCount(int columns)
{
    if (columns < 0)
        return false;
    if (columns < m_fixedColumns) {
        Resize(m_rows, columns, m_fixedRows, m_fixedColumns);
        return true;
    }
    if (columns > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns - m_fixedColumns, columns - m_fixedColumns - 1);
        // Every row, fixed ones included, is resized before m_columns changes, so the count never
        // promises cells that aren't there yet.
        for (auto& row : m_cells)
            row.resize(static_cast<size_t>(columns));
        m_columns = columns;
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns(QModelIndex(), columns - m_fixedColumns, m_columns - m_fixedColumns - 1);
        for (auto& row : m_cells)
            row.resize(static_cast<size_t>(columns));
        m_columns = columns;
        endRemoveColumns();
    }
    return true;
}

bool CGridModel::SetFixedRowCount(int rows)
{
    if (rows < 0)
        return false;
    // The grid grows when it has fewer rows than are to be fixed: fixing 3 rows of a 2-row grid
    // makes it 3 rows with an empty body.
    Resize(qMax(m_rows, rows), m_columns, rows, m_fixedColumns);
    return true;
}

bool CGridModel::SetFixedColumnCount(int columns)
{
    if (columns < 0)
        return false;
    Resize(m_rows, qMax(m_columns, columns), m_fixedRows, columns);
    return true;
}

sGridCell* CGridModel::Cell(int row, int column)
{
    return IsValid(row, column) ? &m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)] : nullptr;
}

const sGridCell* CGridModel::Cell(int row, int column) const
{
    return IsValid(row, column) ? &m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)] : nullptr;
}

// Fixed cells have no model index, so they give an invalid one, just as cells outside the grid do.
QModelIndex CGridModel::BodyIndex(int row, int column) const
{
    if (!IsValid(row, column) || row < m_fixedRows || column < m_fixedColumns)
        return QModelIndex();
    return index(row - m_fixedRows, column - m_fixedColumns);
}

void CGridModel::CellChanged(int row, int column)
{
    // Fixed rows are tested first, so a corner cell counts as part of the top header. It has no
    // section of its own there, and qMax turns its negative number into section 0.
    if (row < m_fixedRows)
        emit headerDataChanged(Qt::Horizontal, qMax(0, column - m_fixedColumns), qMax(0, column - m_fixedColumns));
    else if (column < m_fixedColumns)
        emit headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
    else if (const QModelIndex i = BodyIndex(row, column); i.isValid())
        emit dataChanged(i, i);
}

bool CGridModel::InsertRow(int index)
{
    // An index inside the fixed rows or past the end, -1 included, appends instead of failing.
    if (index < m_fixedRows || index > m_rows)
        index = m_rows;
    beginInsertRows(QModelIndex(), index - m_fixedRows, index - m_fixedRows);
    m_cells.insert(m_cells.begin() + index, std::vector<sGridCell>(static_cast<size_t>(m_columns)));
    ++m_rows;
    endInsertRows();
    return true;
}

bool CGridModel::DeleteRow(int row)
{
    if (row < m_fixedRows || row >= m_rows)
        return false;
    beginRemoveRows(QModelIndex(), row - m_fixedRows, row - m_fixedRows);
    m_cells.erase(m_cells.begin() + row);
    --m_rows;
    endRemoveRows();
    return true;
}

int CGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows - m_fixedRows; }

int CGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns - m_fixedColumns;
}

QVariant CGridModel::data(const QModelIndex& index, int role) const
{
    const sGridCell* cell = Cell(GridRow(index), GridColumn(index));
    if (!cell)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell->text;
    return QVariant();
}

bool CGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    sGridCell* cell = Cell(GridRow(index), GridColumn(index));
    if (!cell || role != Qt::EditRole)
        return false;
    cell->text = value.toString();
    // Views repaint on dataChanged; cellEdited follows in grid coordinates and marks a change that
    // came through the model's editing path, which CellChanged doesn't report.
    emit dataChanged(index, index);
    emit cellEdited(GridRow(index), GridColumn(index));
    return true;
}

Qt::ItemFlags CGridModel::flags(const QModelIndex& index) const
{
    const sGridCell* cell = Cell(GridRow(index), GridColumn(index));
    if (!cell)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Views ask for this flag before they open an editor, so the read-only state blocks editing
    // there; setData itself doesn't test it.
    if (!(cell->state & GVIS_READONLY))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // A section's fixed cells are joined from the outer edge inwards, one line each; an empty cell
    // still takes its line. With 1 fixed column, section 2 reads grid column 3.
    QStringList parts;
    if (orientation == Qt::Horizontal) {
        for (int r = 0; r < m_fixedRows; ++r)
            if (const sGridCell* c = Cell(r, section + m_fixedColumns))
                parts << c->text;
    } else {
        for (int c = 0; c < m_fixedColumns; ++c)
            if (const sGridCell* cell = Cell(section + m_fixedRows, c))
                parts << cell->text;
    }
    return parts.join(QLatin1Char('\n'));
}
