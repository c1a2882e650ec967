/*
 * A table of text cells drawn as an item of the plot, beside, above or over the graph. The cells
 * lie row by row in one vector, and the column widths derived from them and the font feed both the
 * size and the drawing. ChoosePlace proposes a place for a chart size, MarginsFor tells the room
 * that place needs, and SetPlace makes it the one GetRect and draw go by. The margins have to be
 * applied by the caller, as the table only positions itself against the graph's rectangle.
 */
#include "gui/widgets/chart/ChartTable.h"

#include <algorithm>
#include <cmath>

CChartTable::CChartTable(QCustomPlot* plot) : QCPAbstractItem(plot)
{
    setSelectable(false);
}

void CChartTable::SetPlace(EPlace place)
{
    m_place = place;
    // Over the graph the table ends where the graph ends; beside or above it lies outside.
    setClipToAxisRect(place == EPlace::OverGraph);
}

void CChartTable::SetSize(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    if (rows == m_rows && columns == m_columns)
        return;
    std::vector<sCell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    // The cells common to both sizes are kept. Cell still reads by the old column count here, so
    // the members change only after the copy: going from 3 columns to 2, cell (1, 0) moves from
    // index 3 to index 2.
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[static_cast<std::size_t>(r * columns + c)] = *Cell(r, c);
    m_cells = std::move(cells);
    m_rows = rows;
    m_columns = columns;
    // A width of 0 characters means that the column fits its texts.
    m_widthChars.resize(static_cast<std::size_t>(columns), 0);
    m_widths.clear();
}

const CChartTable::sCell* CChartTable::Cell(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    return &m_cells[static_cast<std::size_t>(row * m_columns + column)];
}

void CChartTable::SetColumnWidth(int column, int characters)
{
    if (column >= 0 && column < m_columns)
    {
        m_widthChars[static_cast<std::size_t>(column)] = std::max(characters, 0);
        m_widths.clear();
    }
}

void CChartTable::SetCell(int row, int column, const QString& text)
{
    if (sCell* cell = Cell(row, column))
        cell->text = text;
}

void CChartTable::SetCellColor(int row, int column, COLORREF colour)
{
    if (sCell* cell = Cell(row, column))
    {
        cell->colour = colour;
        // A flag of its own, since every colour value, black included, can be a cell's colour.
        cell->coloured = true;
    }
}

QString CChartTable::GetCell(int row, int column) const
{
    const sCell* cell = Cell(row, column);
    return cell ? cell->text : QString();
}

void CChartTable::SetColors(COLORREF background, COLORREF text, COLORREF frame)
{
    m_background = background;
    m_text = text;
    m_frame = frame;
}

void CChartTable::SetFont(const QFont& font)
{
    m_font = font;
    m_widths.clear();
}

// Fixed columns are measured in average characters, the others by their widest text. The latter
// start from the width found before, so they grow with longer texts but do not shrink with shorter
// ones until a new size, font or column width clears the widths.
const std::vector<int>& CChartTable::ColumnWidths() const
{
    const QFontMetricsF metrics(m_font);
    m_widths.resize(static_cast<std::size_t>(m_columns), 0);
    for (int c = 0; c < m_columns; ++c)
    {
        int& w = m_widths[static_cast<std::size_t>(c)];
        const int chars = m_widthChars[static_cast<std::size_t>(c)];
        if (chars > 0)
            w = static_cast<int>(std::ceil(chars * metrics.averageCharWidth()));
        else
            for (int r = 0; r < m_rows; ++r)
                w = std::max(w, static_cast<int>(std::ceil(metrics.horizontalAdvance(Cell(r, c)->text))));
    }
    return m_widths;
}

int CChartTable::RowHeight() const
{
    return static_cast<int>(std::ceil(QFontMetricsF(m_font).height())) + 2 * CELL_PADDING;
}

QSize CChartTable::GetSize() const
{
    if (m_rows == 0 || m_columns == 0 || !visible())
        return {};
    int width = 0;
    for (int w : ColumnWidths())
        width += w + 2 * CELL_PADDING;
    // The extra pixel each way is for the frame's closing line.
    return QSize(width + 1, m_rows * RowHeight() + 1);
}

CChartTable::EPlace CChartTable::ChoosePlace(QSize chart) const
{
    const QSize size = GetSize();
    // An empty or hidden table counts as over the graph, for which MarginsFor reserves nothing.
    if (size.isEmpty() || chart.isEmpty())
        return EPlace::OverGraph;
    // The share of the chart each place would cost. A table taking 200 x 50 with its offsets costs
    // a chart of 800 x 400 a quarter at the right and an eighth above, so above wins if the eighth
    // is within MAX_SHARE; a tie also goes above.
    const double right = double(size.width() + 2 * OFFSET) / chart.width();
    const double above = double(size.height() + 2 * OFFSET) / chart.height();
    if (std::min(right, above) > MAX_SHARE)
        return EPlace::OverGraph;
    return above <= right ? EPlace::AboveGraph : EPlace::RightOfGraph;
}

QMargins CChartTable::MarginsFor(EPlace place) const
{
    const QSize size = GetSize();
    switch (place)
    {
    case EPlace::RightOfGraph:
        return QMargins(0, 0, size.width() + 2 * OFFSET, 0);
    case EPlace::AboveGraph:
        return QMargins(0, size.height() + 2 * OFFSET, 0, 0);
    case EPlace::OverGraph:
        break;
    }
    return {};
}

QRect CChartTable::GetRect() const
{
    const QSize size = GetSize();
    if (size.isEmpty() || !mParentPlot || !clipAxisRect())
        return {};
    const QRect graph = clipAxisRect()->rect();
    switch (m_place)
    {
    case EPlace::RightOfGraph:
        // QRect::right() is the last pixel inside the graph, hence the 1.
        return QRect(QPoint(graph.right() + 1 + OFFSET, graph.top()), size);
    case EPlace::AboveGraph:
        return QRect(QPoint(graph.left(), graph.top() - OFFSET - size.height()), size);
    case EPlace::OverGraph:
        break;
    }
    return QRect(graph.topLeft() + QPoint(OFFSET, OFFSET), size);
}

double CChartTable::selectTest(const QPointF&, bool, QVariant*) const
{
    // A negative distance means no hit to QCustomPlot, so clicks pass to what lies beneath.
    return -1;
}

void CChartTable::draw(QCPPainter* painter)
{
    const QRect rect = GetRect();
    if (rect.isEmpty())
        return;
    painter->setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const std::vector<int>& widths = ColumnWidths();
    const int rowHeight = RowHeight();
    painter->setPen(QPen(ToQColor(m_frame), 0));
    // Curves under the table stay visible through it.
    QColor background = ToQColor(m_background);
    background.setAlpha(BACKGROUND_ALPHA);
    painter->setBrush(background);
    // An outline is drawn one pixel beyond the rectangle's size at the right and bottom; one less
    // keeps it inside GetRect.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    int x = rect.left();
    for (int c = 0; c < m_columns; ++c)
    {
        const int w = widths[static_cast<std::size_t>(c)];
        for (int r = 0; r < m_rows; ++r)
        {
            const sCell* cell = Cell(r, c);
            painter->setPen(ToQColor(cell->coloured ? cell->colour : m_text));
            const QRect box(x + CELL_PADDING, rect.top() + r * rowHeight + CELL_PADDING, w,
                            rowHeight - 2 * CELL_PADDING);
            // Shortens text wider than a column of fixed width; fitted columns were rounded up to
            // hold theirs.
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              metrics.elidedText(cell->text, Qt::ElideRight, w));
        }
        x += w + 2 * CELL_PADDING;
    }
}
