#pragma once
// The table of texts a chart shows in the top-left corner of its graph (one row per curve:
// its name, its value at the cursor, its range, its unit). It is an item of the plot, so it
// appears in every image and printout of the chart too.
#include "core/platform/Colour.h"

#include <qcustomplot.h>
#include <vector>

class CChartTable : public QCPAbstractItem
{
public:
    // Pixels between the table and the graph's corner, and around each cell's text.
    static constexpr int OFFSET = 4;
    static constexpr int CELL_PADDING = 3;
    // The background covers three quarters of what lies under the table.
    static constexpr int BACKGROUND_ALPHA = 192;

    explicit CChartTable(QCustomPlot* plot);

    void SetSize(int rows, int columns);
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    void SetColumnWidth(int column, int characters);
    void SetCell(int row, int column, const QString& text);
    void SetCellColor(int row, int column, COLORREF colour);
    QString GetCell(int row, int column) const;
    void SetColors(COLORREF background, COLORREF text, COLORREF frame);
    void SetFont(const QFont& font) { m_font = font; }

    // The table's rectangle in the plot's pixels (empty when it shows nothing).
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
    std::vector<int> ColumnWidths(const QFontMetrics& metrics) const;

    int m_rows = 0;
    int m_columns = 0;
    std::vector<sCell> m_cells;
    std::vector<int> m_widthChars;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_text = 0x483F33;
    COLORREF m_frame = 0xD4D4D4;
    QFont m_font;
};
