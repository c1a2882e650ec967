#pragma once
// The program's grid kit on a Qt table view: cells with text, data, state, format,
// colours, images and drop-down lists, fixed rows and columns shown as frozen headers,
// merged cells, row heights where 0 hides a row, column fitting and stretching, and the
// edit, header-drag and delete notifications. Rows and columns are counted with the
// fixed ones, as the cells are addressed; anything outside the grid fails and draws
// nothing.
#include "gui/ui/grid/GridCell.h"
#include "gui/ui/grid/GridModel.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QFontMetricsF>
#include <QHash>
#include <QGlyphRun>
#include <QTableView>
#include <optional>
#include <vector>

class CGridHeader;

class CGridCtrl : public QTableView
{
    Q_OBJECT
public:
    explicit CGridCtrl(QWidget* parent = nullptr);

    CGridModel* Model() const { return m_model; }

    bool SetRowCount(int rows);
    bool SetColumnCount(int columns);
    bool SetFixedRowCount(int rows);
    bool SetFixedColumnCount(int columns);
    int GetRowCount() const { return m_model->GetRowCount(); }
    int GetColumnCount() const { return m_model->GetColumnCount(); }
    int GetFixedRowCount() const { return m_model->GetFixedRowCount(); }
    int GetFixedColumnCount() const { return m_model->GetFixedColumnCount(); }
    bool IsValid(int row, int column) const { return m_model->IsValid(row, column); }

    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    bool SetItemData(int row, int column, std::intptr_t data);
    std::intptr_t GetItemData(int row, int column) const;
    bool SetItemState(int row, int column, unsigned state);
    unsigned GetItemState(int row, int column) const;
    bool SetItemFormat(int row, int column, unsigned drawTextFlags);
    unsigned GetItemFormat(int row, int column) const;
    bool SetItemBkColour(int row, int column, COLORREF colour = CLR_DEFAULT);
    bool SetItemFgColour(int row, int column, COLORREF colour = CLR_DEFAULT);
    COLORREF GetItemBkColour(int row, int column) const;
    COLORREF GetItemFgColour(int row, int column) const;
    // pngId -1 removes the picture.
    bool SetItemImage(int row, int column, int pngId);
    int GetItemImage(int row, int column) const;
    // The cell is then edited with a drop-down list of these texts.
    bool SetCellCombo(int row, int column, const QStringList& options);
    // Body cells from (row1, column1) to (row2, column2) become one; so do neighbouring
    // cells of one fixed row above the body columns (a heading over several columns).
    bool MergeCells(int row1, int column1, int row2, int column2);
    bool UnMergeCells(int row, int column);
    // The heading cells merged with this fixed-row cell, as (first column, last column);
    // the cell alone when it is merged with none.
    QPair<int, int> GetHeadingSpan(int row, int column) const;

    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // A height of 0 hides the row.
    bool SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    bool AutoSizeColumn(int column);
    void AutoSizeColumns();
    // Widens the columns in proportion until they fill the view.
    void ExpandColumnsToFit();
    // Sizes the last visible column so that the columns fill the view, never narrower
    // than the last column's minimum width.
    void ExpandLastColumn();
    void SetLastColumnMinWidth(int width) { m_lastColumnMinWidth = width; }
    static constexpr int kDefaultLastColumnMinWidth = 20;
    void RedrawCell(int row, int column);
    void Refresh();
    bool EnsureVisible(int row, int column);
    // Starts editing a body cell as a double click would (asking beginEdit first).
    bool EditCell(int row, int column);
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Ends a running edit, keeping what was typed.
    void EndEditing();
    // Off while many cells change; on again repaints once.
    void SetRedraw(bool redraw);

    sGridDefaultCell& GetDefaultCell(bool fixed) { return fixed ? m_fixedDefault : m_normalDefault; }
    void SetGridLineColour(COLORREF colour);
    void SetGridBkColour(COLORREF colour);
    bool SetFocusCell(int row, int column);
    QPoint GetFocusCell() const; // (column, row); (-1, -1) when none
    void SetEditable(bool editable);
    void EnableRowDeletion(bool enable) { m_rowDeletion = enable; }
    // Appends (index -1) or inserts a row with text in its first cell; returns its index.
    int InsertRow(const QString& text, int index = -1);
    bool DeleteRow(int row);
    void DeleteNonFixedRows();
    QList<int> GetSelectedRows() const;

    // The height of all fixed rows and the width of all fixed columns.
    int FixedRowsHeight() const;
    int FixedColumnsWidth() const;
    void PaintCell(QPainter& painter, const QRect& rect, int row, int column, bool selected) const;
    QRect GetCellRect(int row, int column) const;
    // The cell under a viewport point, fixed cells included: (column, row), (-1, -1) none.
    QPoint CellAt(const QPoint& viewportPoint) const;
    // The delegate reports the editor it opened.
    void EditorOpened(QWidget* editor) { m_editor = editor; }

signals:
    // Before a cell is edited; clear allow to refuse.
    void beginEdit(int row, int column, bool* allow);
    void endEdit(int row, int column);
    void headerEndDrag(int column);
    // The Delete key with row deletion on; clear allow to keep the rows.
    void deleteQuery(const QList<int>& rows, bool* allow);
    void rowDeleted(int row);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool IsFixed(int row, int column) const;
    void FixedLayoutChanged();
    void Changed(int row, int column);

    // One field of a cell, with the range check every accessor needs; a set redraws the cell.
    template <typename T, typename V>
    bool SetCellField(int row, int column, T sGridCell::*field, const V& value)
    {
        sGridCell* cell = m_model->Cell(row, column);
        if (!cell)
            return false;
        cell->*field = value;
        Changed(row, column);
        return true;
    }
    template <typename T>
    T GetCellField(int row, int column, T sGridCell::*field, T missing) const
    {
        const sGridCell* cell = m_model->Cell(row, column);
        return cell ? cell->*field : missing;
    }

    CGridModel* m_model;
    CGridHeader* m_top;
    CGridHeader* m_left;
    sGridDefaultCell m_fixedDefault;
    sGridDefaultCell m_normalDefault;
    std::vector<int> m_fixedRowHeights;
    std::vector<int> m_fixedColumnWidths;
    COLORREF m_gridLines = 0xDEDEDE;
    // The default cells' fonts with their metrics and the texts laid out in them, made once
    // for every cell painted with them.
    struct sLaidOutText
    {
        QList<QGlyphRun> runs; // placed with the line's top left at the origin
        qreal width = 0;
    };
    struct sTextCache
    {
        QFont font;
        std::optional<QFontMetricsF> metrics;
        mutable QHash<QString, sLaidOutText> texts;
    };
    sTextCache& TextCache(const sGridDefaultCell& def) const;
    const sLaidOutText& CachedText(const sTextCache& cache, const QString& text) const;
    mutable sTextCache m_fixedTexts, m_normalTexts;
    bool m_rowDeletion = false;
    bool m_redraw = true;
    bool m_repaintAsked = false; // the body is marked for its next paint
    // While the body's cells are painted, their grid lines are gathered and drawn at the end.
    bool m_bodyPaint = false;
    mutable QList<QRect> m_bodyLines;
    mutable QRect m_bodyBounds;
    mutable std::vector<int> m_bodyEdgesX, m_bodyEdgesY;
    mutable bool m_bodySpans = false;
    int m_lastColumnMinWidth = kDefaultLastColumnMinWidth;
    QPointer<QWidget> m_editor;
    struct sHeadingMerge
    {
        int row, first, last;
    };
    std::vector<sHeadingMerge> m_headingMerges;
};
