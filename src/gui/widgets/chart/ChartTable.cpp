#include "gui/widgets/chart/ChartTable.h"

#include <algorithm>

CChartTable::CChartTable(QCustomPlot* plot) : QCPAbstractItem(plot)
{
    setSelectable(false);
    setClipToAxisRect(true);
}

void CChartTable::SetSize(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    std::vector<sCell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[static_cast<std::size_t>(r * columns + c)] = *Cell(r, c);
    m_cells = std::move(cells);
    m_rows = rows;
    m_columns = columns;
    m_widthChars.resize(static_cast<std::size_t>(columns), 0);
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
        m_widthChars[static_cast<std::size_t>(column)] = std::max(characters, 0);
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

std::vector<int> CChartTable::ColumnWidths(const QFontMetrics& metrics) const
{
    std::vector<int> widths(static_cast<std::size_t>(m_columns), 0);
    for (int c = 0; c < m_columns; ++c)
    {
        int& w = widths[static_cast<std::size_t>(c)];
        const int chars = m_widthChars[static_cast<std::size_t>(c)];
        if (chars > 0)
            w = chars * metrics.averageCharWidth();
        else
            for (int r = 0; r < m_rows; ++r)
                w = std::max(w, metrics.horizontalAdvance(Cell(r, c)->text));
        w += 2 * CELL_PADDING;
    }
    return widths;
}

QRect CChartTable::GetRect() const
{
    if (m_rows == 0 || m_columns == 0 || !mParentPlot || !clipAxisRect())
        return {};
    const QFontMetrics metrics(m_font);
    const std::vector<int> widths = ColumnWidths(metrics);
    int width = 0;
    for (int w : widths)
        width += w;
    const int height = m_rows * (metrics.height() + 2 * CELL_PADDING);
    return QRect(clipAxisRect()->topLeft() + QPoint(OFFSET, OFFSET), QSize(width + 1, height + 1));
}

double CChartTable::selectTest(const QPointF&, bool, QVariant*) const
{
    return -1;
}

void CChartTable::draw(QCPPainter* painter)
{
    const QRect rect = GetRect();
    if (rect.isEmpty())
        return;
    painter->setFont(m_font);
    const QFontMetrics metrics(m_font);
    const std::vector<int> widths = ColumnWidths(metrics);
    const int rowHeight = metrics.height() + 2 * CELL_PADDING;
    painter->setPen(QPen(ToQColor(m_frame), 0));
    // Curves under the table stay visible through it.
    QColor background = ToQColor(m_background);
    background.setAlpha(BACKGROUND_ALPHA);
    painter->setBrush(background);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    int x = rect.left();
    for (int c = 0; c < m_columns; ++c)
    {
        const int w = widths[static_cast<std::size_t>(c)];
        for (int r = 0; r < m_rows; ++r)
        {
            const sCell* cell = Cell(r, c);
            painter->setPen(ToQColor(cell->coloured ? cell->colour : m_text));
            const QRect box(x + CELL_PADDING, rect.top() + r * rowHeight + CELL_PADDING, w - 2 * CELL_PADDING,
                            rowHeight - 2 * CELL_PADDING);
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              metrics.elidedText(cell->text, Qt::ElideRight, box.width()));
        }
        x += w;
    }
}
