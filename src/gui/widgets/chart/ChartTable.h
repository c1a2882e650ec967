#pragma once
// The table of texts a chart shows with its graph (one row per curve: its name, its value at
// the cursor, its range, its unit). It stands beside or above the graph when the chart has
// room for it there, else in the graph's top-left corner over the curves. It is an item of
// the plot, so it appears in every image and printout of the chart too.
#include "core/platform/Colour.h"

#include <qcustomplot.h>
#include <vector>

class CChartTable : public QCPAbstractItem
{
public:
    // Pixels between the table and the graph, and around each cell's text.
    static constexpr int OFFSET = 4;
    static constexpr int CELL_PADDING = 3;
    // The background covers three quarters of what lies under the table.
    static constexpr int BACKGROUND_ALPHA = 192;
    // The most of the chart's width (beside) or height (above) the table may take from the
    // graph; a table that needs more stands over the graph.
    static constexpr double MAX_SHARE = 0.35;

    enum class EPlace
    {
        OverGraph,
        RightOfGraph,
        AboveGraph,
    };

    explicit CChartTable(QCustomPlot* plot);

    void SetSize(int rows, int columns);
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    void SetColumnWidth(int column, int characters);
    void SetCell(int row, int column, const QString& text);
    void SetCellColor(int row, int column, COLORREF colour);
    QString GetCell(int row, int column) const;
    void SetColors(COLORREF background, COLORREF text, COLORREF frame);
    void SetFont(const QFont& font);

    // Where the table goes in a chart of that size, and the margins that place asks of the
    // graph (the graph's own margins still apply where they are larger).
    EPlace ChoosePlace(QSize chart) const;
    QMargins MarginsFor(EPlace place) const;
    void SetPlace(EPlace place);
    EPlace GetPlace() const { return m_place; }

    // The table's size, and its rectangle in the plot's pixels (empty when it shows nothing).
    // Columns only grow while the table keeps its size, so a graph beside the table does not
    // move as the cursor's values change.
    QSize GetSize() const;
    QRect GetRect() const;

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    struct sCell
    {
        QString text;
        COLORREF colour = 0;
        bool coloured = false;
    };

    const sCell* Cell(int row, int column) const;
    sCell* Cell(int row, int column)
    {
        return const_cast<sCell*>(static_cast<const CChartTable*>(this)->Cell(row, column));
    }
    // Sizes and draws with the same exact metrics, so that a text its column was sized for
    // is never elided.
    const std::vector<int>& ColumnWidths() const;
    int RowHeight() const;

    int m_rows = 0;
    int m_columns = 0;
    std::vector<sCell> m_cells;
    std::vector<int> m_widthChars;
    mutable std::vector<int> m_widths;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_text = 0x483F33;
    COLORREF m_frame = 0xD4D4D4;
    QFont m_font;
    EPlace m_place = EPlace::OverGraph;
};
