/*
 * Shows a grid whose first rows and columns are frozen, on top of a Qt table view. Callers count
 * rows and columns with the frozen ones included; the view's own sections and indexes start after
 * them, so methods convert with BodyIndex(), GridRow() and GridColumn() or by subtracting the
 * fixed counts. Cell contents live in the model, the sizes of frozen rows and columns in two
 * vectors here, and the other sizes in the headers. PaintCell() draws both kinds of cell, and
 * paintEvent() adds the body's grid lines afterwards. Between SetRedraw(false) and SetRedraw(true)
 * changes are stored but not announced one by one.
 */
#include "gui/ui/grid/GridCtrl.h"

#include "core/ui/images/PngCache.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/grid/GridDelegate.h"
#include "gui/ui/grid/GridHeader.h"
#include "gui/ui/style/UiStyle.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kDefaultWidth = 80;
// The floor of AutoSizeColumn(), so that a column of empty cells can still be seen and grabbed.
constexpr int kMinAutoWidth = 10;
// When a text cache holds this many texts, CachedText() empties it completely before adding the
// next one.
constexpr qsizetype kTextCacheSize = 4096;
} // namespace

CGridCtrl::CGridCtrl(QWidget* parent)
    : QTableView(parent), m_model(new CGridModel(this)), m_top(new CGridHeader(Qt::Horizontal, this)),
      m_left(new CGridHeader(Qt::Vertical, this))
{
    // DT_SINGLELINE in both defaults also decides the speed of painting: PaintCell() uses its
    // cached one-line path only for formats that contain it.
    m_fixedDefault.back = 0xD4D4D4;
    m_fixedDefault.format = DT_SINGLELINE | DT_VCENTER;
    m_normalDefault.format = DT_SINGLELINE | DT_VCENTER;
    setModel(m_model);
    setHorizontalHeader(m_top);
    setVerticalHeader(m_left);
    setItemDelegate(new CGridDelegate(this));
    // PaintCell() and paintEvent() draw the grid lines; Qt's own would come on top of them.
    setShowGrid(false);
    setWordWrap(false);
    // A click on the corner would otherwise select the whole table.
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    m_top->setDefaultSectionSize(kDefaultWidth);
    // With a minimum of 0 the header itself sets no lower limit to a column's width.
    m_top->setMinimumSectionSize(0);
    // The user cannot drag row heights; SetRowHeight() can still change them.
    m_left->setSectionResizeMode(QHeaderView::Fixed);
    m_left->setMinimumSectionSize(0);
    m_left->setDefaultSectionSize(m_normalDefault.height);
    connect(m_model, &CGridModel::cellEdited, this, &CGridCtrl::endEdit);
    // The view forgets that it is editing whenever rows or columns go, even when the
    // editor's own cell stays: an editor still open keeps the edit going.
    for (auto removed : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::columnsRemoved})
        connect(m_model, removed, this, [this] {
            if (m_editor && m_editor->isVisible())
                setState(QAbstractItemView::EditingState);
        });
    connect(m_top, &CGridHeader::endDrag, this, &CGridCtrl::headerEndDrag);
    // Reads the fixed counts from the model and sizes both headers, so it has to come after they
    // are installed.
    FixedLayoutChanged();
    // The corner over the fixed rows and columns shows their shared cells.
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);
}

// Negative numbers count as fixed and numbers past the end are not noticed, so callers check the
// range separately where it matters.
bool CGridCtrl::IsFixed(int row, int column) const { return row < GetFixedRowCount() || column < GetFixedColumnCount(); }

// Brings the frozen part in line with the model's fixed counts, and must run after each change of
// a count or a frozen size. Resizing keeps the sizes already set and gives new entries the
// default: heights {40} with two fixed rows become {40, 30}, and the top header gets 70 pixels.
// Afterwards both vectors are as long as the fixed counts, which the size getters and setters rely
// on when they index them.
void CGridCtrl::FixedLayoutChanged()
{
    m_fixedRowHeights.resize(static_cast<size_t>(GetFixedRowCount()), m_fixedDefault.height);
    m_fixedColumnWidths.resize(static_cast<size_t>(GetFixedColumnCount()), kDefaultWidth);
    m_top->setVisible(GetFixedRowCount() > 0);
    m_left->setVisible(GetFixedColumnCount() > 0);
    m_top->setFixedHeight(FixedRowsHeight());
    m_left->setFixedWidth(FixedColumnsWidth());
    // Lets the view place its headers and viewport again around the new header sizes.
    updateGeometries();
}

int CGridCtrl::FixedRowsHeight() const
{
    int h = 0;
    for (int v : m_fixedRowHeights)
        h += v;
    return h;
}

int CGridCtrl::FixedColumnsWidth() const
{
    int w = 0;
    for (int v : m_fixedColumnWidths)
        w += v;
    return w;
}

// Body rows and columns leave the frozen part as it is; the view lays them out when it next
// paints, so that a logbook growing a row at a time stays cheap. The end of a batch
// (SetRedraw) and EnsureVisible lay out at once, for callers that scroll next.
bool CGridCtrl::SetRowCount(int rows)
{
    // The frozen rows are part of the count, so a smaller number is refused before the model is
    // touched.
    return rows >= GetFixedRowCount() && m_model->SetRowCount(rows);
}

bool CGridCtrl::SetColumnCount(int columns)
{
    if (columns < GetFixedColumnCount() || !m_model->SetColumnCount(columns))
        return false;
    // The merges hold column numbers that may not exist after the change; callers merge their
    // headings again afterwards.
    m_headingMerges.clear();
    return true;
}

bool CGridCtrl::SetFixedRowCount(int rows)
{
    // The model comes first, because FixedLayoutChanged() takes the new count from it; a refusal
    // leaves the layout as it was.
    if (!m_model->SetFixedRowCount(rows))
        return false;
    FixedLayoutChanged();
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int columns)
{
    if (!m_model->SetFixedColumnCount(columns))
        return false;
    FixedLayoutChanged();
    return true;
}

void CGridCtrl::Changed(int row, int column)
{
    // Nothing is lost by returning here: SetRedraw(true) announces the whole grid.
    if (!m_redraw)
        return;
    // A body cell is only ever shown by this view: one repaint of what is visible takes any
    // number of changed cells, where a signal per cell would cost more than the change.
    if (IsFixed(row, column)) {
        m_model->CellChanged(row, column);
    } else if (!m_repaintAsked && isVisible()) {
        // The flag stays set until paintEvent() clears it, so 500 changed cells ask for one
        // repaint. A hidden view does not set it, since no paint would come to clear it, and is
        // painted anyway when shown.
        m_repaintAsked = true;
        viewport()->update();
    }
}

// Runs in two passes. While the base class paints, m_bodyPaint makes PaintCell() note each body
// cell's right and bottom edge instead of drawing them; the lines are then drawn here in one go.
void CGridCtrl::paintEvent(QPaintEvent* e)
{
    // Cleared before painting, so that a cell changed from now on asks for a new repaint.
    m_repaintAsked = false;
    m_bodyLines.clear();
    m_bodyEdgesX.clear();
    m_bodyEdgesY.clear();
    m_bodyBounds = QRect();
    m_bodySpans = false;
    m_bodyPaint = true;
    QTableView::paintEvent(e);
    m_bodyPaint = false;
    if (m_bodyLines.isEmpty())
        return;
    // Opened only after the base class has finished, because a widget takes one active painter at
    // a time.
    QPainter painter(viewport());
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(m_gridLines));
    // The edges of unmerged cells, drawn through all rows and columns, would cut through a merged
    // cell, so with spans each cell's own two lines are drawn.
    if (m_bodySpans) {
        painter.drawRects(m_bodyLines);
        return;
    }
    // The cells tile their bounds: each right and bottom edge is one line through all of them.
    QList<QRect> lines;
    // Cells of one column share their right edge and cells of one row their bottom edge. For 3
    // columns and 20 rows the 60 noted values in each list shrink to 3 and 20, giving 23
    // rectangles instead of 120.
    for (std::vector<int>* edges : {&m_bodyEdgesX, &m_bodyEdgesY}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    for (int x : m_bodyEdgesX)
        lines << QRect(x, m_bodyBounds.top(), 1, m_bodyBounds.height());
    for (int y : m_bodyEdgesY)
        lines << QRect(m_bodyBounds.left(), y, m_bodyBounds.width(), 1);
    painter.drawRects(lines);
}

bool CGridCtrl::SetItemText(int row, int column, const QString& text)
{
    return SetCellField(row, column, &sGridCell::text, text);
}

QString CGridCtrl::GetItemText(int row, int column) const
{
    return GetCellField(row, column, &sGridCell::text, QString());
}

bool CGridCtrl::SetItemData(int row, int column, std::intptr_t data)
{
    // Item data is invisible: no redraw.
    sGridCell* cell = m_model->Cell(row, column);
    if (!cell)
        return false;
    cell->data = data;
    return true;
}

std::intptr_t CGridCtrl::GetItemData(int row, int column) const
{
    return GetCellField(row, column, &sGridCell::data, std::intptr_t(0));
}

bool CGridCtrl::SetItemState(int row, int column, unsigned state)
{
    return SetCellField(row, column, &sGridCell::state, state);
}

unsigned CGridCtrl::GetItemState(int row, int column) const
{
    return GetCellField(row, column, &sGridCell::state, 0u);
}

bool CGridCtrl::SetItemFormat(int row, int column, unsigned drawTextFlags)
{
    return SetCellField(row, column, &sGridCell::format, drawTextFlags);
}

// Gives the cell's own setting; 0 means that PaintCell() takes the default cell's format.
unsigned CGridCtrl::GetItemFormat(int row, int column) const
{
    return GetCellField(row, column, &sGridCell::format, 0u);
}

bool CGridCtrl::SetItemBkColour(int row, int column, COLORREF colour)
{
    return SetCellField(row, column, &sGridCell::back, colour);
}

bool CGridCtrl::SetItemFgColour(int row, int column, COLORREF colour)
{
    return SetCellField(row, column, &sGridCell::fore, colour);
}

// Gives the cell's own setting, not the colour on the screen: CLR_DEFAULT stands for the default
// cell's colour, and a selection is not considered.
COLORREF CGridCtrl::GetItemBkColour(int row, int column) const
{
    return GetCellField(row, column, &sGridCell::back, COLORREF(CLR_DEFAULT));
}

COLORREF CGridCtrl::GetItemFgColour(int row, int column) const
{
    return GetCellField(row, column, &sGridCell::fore, COLORREF(CLR_DEFAULT));
}

bool CGridCtrl::SetItemImage(int row, int column, int pngId)
{
    return SetCellField(row, column, &sGridCell::image, pngId);
}

int CGridCtrl::GetItemImage(int row, int column) const
{
    return GetCellField(row, column, &sGridCell::image, -1);
}

// Frozen cells are refused, as they are never edited. No repaint is needed because PaintCell()
// does not show the options.
bool CGridCtrl::SetCellCombo(int row, int column, const QStringList& options)
{
    sGridCell* cell = m_model->Cell(row, column);
    if (!cell || IsFixed(row, column))
        return false;
    cell->comboOptions = options;
    return true;
}

// Joins cells in one of two ways. A range within one frozen row, starting right of the frozen
// columns, becomes an entry in m_headingMerges; a range of body cells becomes a span of the view.
// The corners are inclusive and have to be given top left first.
bool CGridCtrl::MergeCells(int row1, int column1, int row2, int column2)
{
    if (row1 == row2 && row1 >= 0 && row1 < GetFixedRowCount()) {
        if (column1 < GetFixedColumnCount() || column2 < column1 || column2 >= GetColumnCount())
            return false;
        // A merge that already covers the first column gives way to the new one, since
        // GetHeadingSpan() answers with the first match it finds.
        UnMergeCells(row1, column1);
        m_headingMerges.push_back({row1, column1, column2});
        m_top->viewport()->update();
        return true;
    }
    const QModelIndex a = m_model->BodyIndex(row1, column1), b = m_model->BodyIndex(row2, column2);
    if (!a.isValid() || !b.isValid() || row2 < row1 || column2 < column1)
        return false;
    // Spans are counts, hence the + 1: rows 2 to 4 make a span of 3.
    setSpan(a.row(), a.column(), row2 - row1 + 1, column2 - column1 + 1);
    return true;
}

// In a frozen row any column inside a merge dissolves the whole merge, and the result only tells
// whether the cell exists, not whether something was merged. A body merge is named by its top left
// cell.
bool CGridCtrl::UnMergeCells(int row, int column)
{
    if (row >= 0 && row < GetFixedRowCount()) {
        const auto merged = [&](const sHeadingMerge& m) { return m.row == row && column >= m.first && column <= m.last; };
        std::erase_if(m_headingMerges, merged);
        m_top->viewport()->update();
        return IsValid(row, column);
    }
    const QModelIndex a = m_model->BodyIndex(row, column);
    if (!a.isValid())
        return false;
    // A span of one by one is how Qt takes a span away.
    setSpan(a.row(), a.column(), 1, 1);
    return true;
}

// First and last column, both inclusive, of the heading that covers a column: with columns 2 to 4
// merged, column 3 gives (2, 4), while an unmerged column 5 gives (5, 5).
QPair<int, int> CGridCtrl::GetHeadingSpan(int row, int column) const
{
    for (const sHeadingMerge& m : m_headingMerges) {
        if (m.row == row && column >= m.first && column <= m.last)
            return {m.first, m.last};
    }
    return {column, column};
}

bool CGridCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount() || width < 0)
        return false;
    // Frozen columns have no section in the top header, so their widths are kept here; with two of
    // them, grid column 5 is section 3.
    if (column < GetFixedColumnCount()) {
        m_fixedColumnWidths[static_cast<size_t>(column)] = width;
        FixedLayoutChanged();
        m_left->viewport()->update();
    } else {
        m_top->resizeSection(column - GetFixedColumnCount(), width);
    }
    return true;
}

int CGridCtrl::GetColumnWidth(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    if (column < GetFixedColumnCount())
        return m_fixedColumnWidths[static_cast<size_t>(column)];
    return m_top->sectionSize(column - GetFixedColumnCount());
}

bool CGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount() || height < 0)
        return false;
    if (row < GetFixedRowCount()) {
        m_fixedRowHeights[static_cast<size_t>(row)] = height;
        FixedLayoutChanged();
        m_top->viewport()->update();
        return true;
    }
    const int body = row - GetFixedRowCount();
    // Height 0 hides the row instead of giving its section no height, and any other height shows
    // it again. GetRowHeight() answers 0 for a hidden row, so both agree.
    setRowHidden(body, height == 0);
    if (height > 0)
        m_left->resizeSection(body, height);
    return true;
}

int CGridCtrl::GetRowHeight(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return 0;
    if (row < GetFixedRowCount())
        return m_fixedRowHeights[static_cast<size_t>(row)];
    const int body = row - GetFixedRowCount();
    return isRowHidden(body) ? 0 : m_left->sectionSize(body);
}

// Takes the widest cell of all rows, frozen and hidden ones included, so the cost grows with the
// number of rows. The sum follows the layout of PaintCell(): margin, picture, margin, text,
// margin.
bool CGridCtrl::AutoSizeColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    int width = kMinAutoWidth;
    for (int r = 0; r < GetRowCount(); ++r) {
        const sGridCell* cell = m_model->Cell(r, column);
        const sGridDefaultCell& def = IsFixed(r, column) ? m_fixedDefault : m_normalDefault;
        // Rounded up, so that a fraction of a pixel does not make PaintCell() shorten the text.
        // With margin 4 a text of 50.3 pixels needs 51 + 8 = 59, and with a picture 16 wide 79.
        int w = static_cast<int>(std::ceil(QFontMetricsF(def.font).horizontalAdvance(cell->text))) + 2 * def.margin;
        if (cell->image != -1)
            w += GetPngSize(cell->image).width() + def.margin;
        width = std::max(width, w);
    }
    return SetColumnWidth(column, width);
}

void CGridCtrl::AutoSizeColumns()
{
    for (int c = 0; c < GetColumnCount(); ++c)
        AutoSizeColumn(c);
}

// Widens the body columns in proportion until they fill the viewport; columns that already fill it
// are left alone.
void CGridCtrl::ExpandColumnsToFit()
{
    const int body = GetColumnCount() - GetFixedColumnCount();
    if (body <= 0)
        return;
    int total = 0;
    for (int c = 0; c < body; ++c)
        total += m_top->sectionSize(c);
    const int available = viewport()->width();
    // A total of 0 would also be the divisor below.
    if (total >= available || total == 0)
        return;
    int used = 0;
    for (int c = 0; c < body; ++c) {
        // The division rounds down, so the last column takes what is left: three columns of 100 in
        // 400 pixels become 133, 133 and 134. Each width is read before its own column is resized,
        // so the shares rest on the old widths.
        const int w = c == body - 1 ? available - used : m_top->sectionSize(c) * available / total;
        m_top->resizeSection(c, w);
        used += w;
    }
}

// Gives the last column that can be seen the space the others leave. Unlike ExpandColumnsToFit()
// this can also make it narrower.
void CGridCtrl::ExpandLastColumn()
{
    int last = GetColumnCount() - GetFixedColumnCount() - 1;
    while (last >= 0 && (m_top->isSectionHidden(last) || m_top->sectionSize(last) == 0))
        --last;
    if (last < 0)
        return;
    int others = 0;
    for (int c = 0; c < last; ++c)
        if (!m_top->isSectionHidden(c))
            others += m_top->sectionSize(c);
    // The minimum wins over the fit: in a viewport of 500 with others at 420 and a minimum of 100
    // the column gets 100, not 80, and the grid scrolls.
    m_top->resizeSection(last, qMax(m_lastColumnMinWidth, viewport()->width() - others));
}

// Signals through the model directly, without the shortcuts of Changed().
void CGridCtrl::RedrawCell(int row, int column)
{
    if (IsValid(row, column))
        m_model->CellChanged(row, column);
}

void CGridCtrl::Refresh()
{
    viewport()->update();
    m_top->viewport()->update();
    m_left->viewport()->update();
}

bool CGridCtrl::EnsureVisible(int row, int column)
{
    if (!IsValid(row, column))
        return false;
    // A frozen row or column cannot be scrolled to, so the first body one stands in for it: with
    // one fixed row, cell (0, 5) scrolls to (1, 5).
    const QModelIndex index = m_model->BodyIndex(qMax(row, GetFixedRowCount()), qMax(column, GetFixedColumnCount()));
    if (index.isValid()) {
        // Rows added just before may still wait for their layout, and scrollTo() needs their final
        // places.
        executeDelayedItemsLayout();
        scrollTo(index);
    }
    return true;
}

// Starts editing as a double click would, so it passes through edit() with its beginEdit question
// and fails while SetEditable(false) is in force. The focus moves to the cell even when the
// editing is refused.
bool CGridCtrl::EditCell(int row, int column)
{
    const QModelIndex index = m_model->BodyIndex(row, column);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    return edit(index, QAbstractItemView::DoubleClicked, nullptr);
}

void CGridCtrl::EndEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible())
            continue;
        // The text has to be handed over before the editor is closed, or the input would be
        // dropped.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// A switch, not a counter: after two calls with false a single true turns painting on again.
void CGridCtrl::SetRedraw(bool redraw)
{
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    setUpdatesEnabled(redraw);
    if (redraw) {
        executeDelayedItemsLayout();
        // Changed() dropped its notices while painting was off, so the headers and the whole body
        // are announced as changed once.
        emit m_model->headerDataChanged(Qt::Horizontal, 0, qMax(0, m_model->columnCount() - 1));
        emit m_model->headerDataChanged(Qt::Vertical, 0, qMax(0, m_model->rowCount() - 1));
        if (m_model->rowCount() > 0 && m_model->columnCount() > 0)
            emit m_model->dataChanged(m_model->index(0, 0),
                                      m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1));
        viewport()->update();
    }
}

void CGridCtrl::SetGridLineColour(COLORREF colour)
{
    m_gridLines = colour;
    viewport()->update();
}

void CGridCtrl::SetGridBkColour(COLORREF colour)
{
    // This colours the area behind the cells. Cells keep the default cell's colour, and
    // PaintCell() fills them itself as soon as the two differ.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(colour));
    setPalette(pal);
}

bool CGridCtrl::SetFocusCell(int row, int column)
{
    const QModelIndex index = m_model->BodyIndex(row, column);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    return true;
}

// The column is in x and the row in y; (-1, -1) means that no cell has the focus.
QPoint CGridCtrl::GetFocusCell() const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return QPoint(-1, -1);
    return QPoint(m_model->GridColumn(index), m_model->GridRow(index));
}

void CGridCtrl::SetEditable(bool editable)
{
    // Without triggers EditCell() is refused too, since it asks with the double click trigger.
    setEditTriggers(editable ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed)
                             : QAbstractItemView::NoEditTriggers);
}

// An index within the frozen rows or past the end appends the row: with one fixed row among five,
// 0, -1 and 9 all give 5. Callers should go on with the returned index.
int CGridCtrl::InsertRow(const QString& text, int index)
{
    if (index < GetFixedRowCount() || index > GetRowCount())
        index = GetRowCount();
    m_model->InsertRow(index);
    if (GetColumnCount() > 0)
        SetItemText(index, 0, text);
    return index;
}

bool CGridCtrl::DeleteRow(int row) { return m_model->DeleteRow(row); }

void CGridCtrl::DeleteNonFixedRows() { SetRowCount(GetFixedRowCount()); }

// Completely selected rows take precedence; only when there are none do the rows of single
// selected cells count, each once. The ascending order is what keyPressEvent() relies on.
QList<int> CGridCtrl::GetSelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << m_model->GridRow(i);
    if (rows.isEmpty())
        for (const QModelIndex& i : selectionModel()->selectedIndexes())
            if (!rows.contains(m_model->GridRow(i)))
                rows << m_model->GridRow(i);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// In viewport coordinates; frozen cells give an empty rectangle.
QRect CGridCtrl::GetCellRect(int row, int column) const
{
    const QModelIndex index = m_model->BodyIndex(row, column);
    return index.isValid() ? visualRect(index) : QRect();
}

QPoint CGridCtrl::CellAt(const QPoint& p) const
{
    const QModelIndex index = indexAt(p);
    if (!index.isValid())
        return QPoint(-1, -1);
    return QPoint(m_model->GridColumn(index), m_model->GridRow(index));
}

// Draws one cell: background, grid lines, then picture and text. The cell's own settings win over
// the default cell's, and in the body the selection colours win over both. Body cells painted
// during paintEvent() only note their lines; all others draw them at once.
void CGridCtrl::PaintCell(QPainter& painter, const QRect& rect, int row, int column, bool selected) const
{
    const sGridCell* cell = m_model->Cell(row, column);
    if (!cell || rect.isEmpty())
        return;
    const bool fixed = IsFixed(row, column);
    const sGridDefaultCell& def = fixed ? m_fixedDefault : m_normalDefault;
    COLORREF back = cell->back != CLR_DEFAULT ? cell->back : def.back;
    COLORREF fore = cell->fore != CLR_DEFAULT ? cell->fore : def.fore;
    if (selected && !fixed) {
        back = ToColorRef(palette().color(QPalette::Highlight));
        fore = ToColorRef(palette().color(QPalette::HighlightedText));
    }
    // The view has filled its background already: a body cell of that colour needs no fill.
    const QColor background = ToQColor(back);
    if (fixed || selected || background != viewport()->palette().color(QPalette::Base))
        painter.fillRect(rect, background);
    // Grid lines on the right and bottom edge of every cell; fixed cells are flat. The
    // body's lines are drawn together once its cells are done.
    const QRect right(rect.left() + rect.width() - 1, rect.top(), 1, rect.height());
    const QRect bottom(rect.left(), rect.top() + rect.height() - 1, rect.width(), 1);
    if (m_bodyPaint && !fixed) {
        m_bodyLines << right << bottom;
        m_bodyBounds |= rect;
        m_bodyEdgesX.push_back(right.x());
        m_bodyEdgesY.push_back(bottom.y());
        const QModelIndex index = m_model->BodyIndex(row, column);
        // A single merged cell among those painted is enough to make paintEvent() draw the lines
        // cell by cell.
        m_bodySpans = m_bodySpans || rowSpan(index.row(), index.column()) > 1 || columnSpan(index.row(), index.column()) > 1;
    } else {
        const QColor lines = ToQColor(m_gridLines);
        painter.fillRect(right, lines);
        painter.fillRect(bottom, lines);
    }
    int left = rect.left() + def.margin;
    // A format of 0 means the default's, and too long text ends in an ellipsis in either case.
    const unsigned format = (cell->format ? cell->format : def.format) | DT_END_ELLIPSIS;
    // With a rectangle from x = 10, 100 wide, and margin 4 the text starts at 14 and has 110 - 4 -
    // 14 = 92 pixels.
    const QRect textRect(left, rect.top(), rect.left() + rect.width() - def.margin - left, rect.height());
    if (cell->image != -1 || cell->text.contains(u'\n') || !(format & DT_SINGLELINE)) {
        // Pictures and texts of several lines take the general drawing, inside the cell.
        CScreenDC dc(&painter, rect, false);
        QPainter& p = dc.Painter();
        // The unbuffered context draws with the caller's painter, so the clip and font set here
        // have to be undone before the next cell.
        p.save();
        p.setClipRect(rect);
        if (cell->image != -1) {
            const QSize size = GetPngSize(cell->image);
            dc.DrawPng(left, rect.top() + (rect.height() - size.height()) / 2, cell->image);
            left += size.width() + def.margin;
        }
        dc.SetFont(def.font);
        dc.SetTextColor(fore);
        DrawText(dc, QRect(left, rect.top(), rect.left() + rect.width() - def.margin - left, rect.height()), format,
                 cell->text);
        p.restore();
        return;
    }
    // One line: laid out once and kept, cut to the cell when wider; no clip needed.
    if (painter.font() != def.font)
        painter.setFont(def.font);
    painter.setPen(ToQColor(fore));
    const sTextCache& cache = TextCache(def);
    // Points into the cache and holds only until the next CachedText() call, which may empty it. A
    // text that is too wide is therefore looked up again in its shortened form, kept as an entry
    // of its own.
    const sLaidOutText* text = &CachedText(cache, cell->text);
    if (text->width > textRect.width())
        text = &CachedText(cache, cache.metrics->elidedText(cell->text, Qt::ElideRight, textRect.width()));
    qreal x = textRect.x();
    if (format & DT_CENTER)
        x += (textRect.width() - text->width) / 2;
    else if (format & DT_RIGHT)
        x += textRect.width() - text->width;
    // In a row 30 high a line of 16 starts 7 pixels below the top when centred.
    const qreal lineHeight = cache.metrics->ascent() + cache.metrics->descent();
    qreal y = textRect.y();
    if (format & DT_VCENTER)
        y += (textRect.height() - lineHeight) / 2;
    else if (format & DT_BOTTOM)
        y += textRect.height() - lineHeight;
    for (const QGlyphRun& run : text->runs)
        painter.drawGlyphRun(QPointF(x, y), run);
}

// Tells the two caches apart by the address of def, so def has to be one of the two members, not a
// copy.
CGridCtrl::sTextCache& CGridCtrl::TextCache(const sGridDefaultCell& def) const
{
    sTextCache& cache = &def == &m_fixedDefault ? m_fixedTexts : m_normalTexts;
    // Laid-out texts hold glyphs of the old font, so a changed font empties the cache.
    if (!cache.metrics || cache.font != def.font) {
        cache.font = def.font;
        cache.metrics.emplace(def.font);
        cache.texts.clear();
    }
    return cache;
}

// Returns the glyphs and width of a text as one unwrapped line, laid out on first use. The
// reference is into the cache, so use it before asking for another text.
const CGridCtrl::sLaidOutText& CGridCtrl::CachedText(const sTextCache& cache, const QString& text) const
{
    auto it = cache.texts.find(text);
    if (it != cache.texts.end())
        return *it;
    // A grid scrolled through a large logbook meets many texts; the visible ones come back.
    if (cache.texts.size() >= kTextCacheSize)
        cache.texts.clear();
    QTextLayout layout(text, cache.font);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    sLaidOutText laidOut;
    laidOut.width = line.isValid() ? line.naturalTextWidth() : 0;
    laidOut.runs = layout.glyphRuns();
    return *cache.texts.insert(text, laidOut);
}

// Puts the beginEdit question before the start of an edit. The view also calls this for clicks and
// keys that start nothing, so the conditions are tested first and listeners are asked only when an
// edit could begin; any of them can refuse by clearing the flag.
bool CGridCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger != QAbstractItemView::NoEditTriggers && index.isValid() && (editTriggers() & trigger) &&
        (m_model->flags(index) & Qt::ItemIsEditable) && state() != QAbstractItemView::EditingState) {
        bool allow = true;
        emit beginEdit(m_model->GridRow(index), m_model->GridColumn(index), &allow);
        if (!allow)
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void CGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgotten before the base class closes it, so that the handler for removed rows and columns
    // does not hold the view in the editing state for an editor that is going away.
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void CGridCtrl::keyPressEvent(QKeyEvent* e)
{
    if (m_rowDeletion && e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        const QList<int> rows = GetSelectedRows();
        if (!rows.isEmpty()) {
            bool allow = true;
            emit deleteQuery(rows, &allow);
            if (allow) {
                // From the bottom up, so that the remaining numbers stay right: with rows 3 and 5,
                // deleting 3 first would turn 5 into 4. rowDeleted carries the number the row had
                // before.
                for (auto it = rows.crbegin(); it != rows.crend(); ++it)
                    if (DeleteRow(*it))
                        emit rowDeleted(*it);
            }
        }
        // The key is used up even when nothing was selected or the deletion was refused, so it
        // does not reach the base class.
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

// Paints the cells that are frozen in both directions onto the corner button, adding up widths and
// heights from its top left. Returning true keeps the button from painting over them; its other
// events take the normal way.
bool CGridCtrl::eventFilter(QObject* watched, QEvent* e)
{
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && e->type() == QEvent::Paint) {
        QPainter painter(corner);
        int y = 0;
        for (int r = 0; r < GetFixedRowCount(); ++r) {
            int x = 0;
            for (int c = 0; c < GetFixedColumnCount(); ++c) {
                PaintCell(painter, QRect(x, y, GetColumnWidth(c), GetRowHeight(r)), r, c, false);
                x += GetColumnWidth(c);
            }
            y += GetRowHeight(r);
        }
        return true;
    }
    return QTableView::eventFilter(watched, e);
}
