#pragma once
// The cells of a grid, fixed ones included; the Qt model exposes the body (the cells
// below and right of the fixed rows and columns) and gives the fixed cells as headers.
#include "gui/ui/grid/GridCell.h"

#include <QAbstractTableModel>
#include <vector>

class CGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CGridModel(QObject* parent = nullptr);

    bool SetRowCount(int rows);
    bool SetColumnCount(int columns);
    bool SetFixedRowCount(int rows);
    bool SetFixedColumnCount(int columns);
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedColumns; }

    bool IsValid(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_columns; }
    // Null outside the grid.
    sGridCell* Cell(int row, int column);
    const sGridCell* Cell(int row, int column) const;
    void CellChanged(int row, int column);
    bool InsertRow(int index);
    bool DeleteRow(int row);

    // Grid coordinates of a body index and back.
    int GridRow(const QModelIndex& index) const { return index.row() + m_fixedRows; }
    int GridColumn(const QModelIndex& index) const { return index.column() + m_fixedColumns; }
    QModelIndex BodyIndex(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Bulk changes without a signal per cell.
    void BeginBulk() { beginResetModel(); }
    void EndBulk() { endResetModel(); }

signals:
    void cellEdited(int row, int column);

private:
    void Resize(int rows, int columns, int fixedRows, int fixedColumns);

    int m_rows = 0, m_columns = 0, m_fixedRows = 0, m_fixedColumns = 0;
    std::vector<std::vector<sGridCell>> m_cells; // [row][column]
};
