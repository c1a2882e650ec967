#include "gui/ui/widgets/SparkHoverList.h"

#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/AppMessage.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>

CSparkHoverList::CSparkHoverList(QWidget* parent) : CScrollableWidget(parent) {}

CSparkHoverList::~CSparkHoverList() = default;

int CSparkHoverList::InsertItem(int index, const QString& text)
{
    index = qBound(0, index, GetItemCount());
    auto row = std::make_unique<SHL_ITEM>();
    row->text = text;
    m_rows.insert(m_rows.begin() + index, std::move(row));
    UpdateItemSize(index);
    update();
    return index;
}

bool CSparkHoverList::DeleteItem(int index)
{
    if (!InRange(index))
        return false;
    m_rows.erase(m_rows.begin() + index);
    RecomputeTotals();
    update();
    return true;
}

bool CSparkHoverList::DeleteAllItems()
{
    m_rows.clear();
    RecomputeTotals();
    update();
    return true;
}

QString CSparkHoverList::GetItemText(int index) const { return InRange(index) ? m_rows[index]->text : QString(); }

bool CSparkHoverList::SetItemText(int index, const QString& text)
{
    if (!InRange(index))
        return false;
    m_rows[index]->text = text;
    UpdateItemSize(index);
    update();
    return true;
}

void* CSparkHoverList::GetItemData(int index) const { return InRange(index) ? m_rows[index]->data : nullptr; }

bool CSparkHoverList::SetItemData(int index, void* data)
{
    if (!InRange(index))
        return false;
    m_rows[index]->data = data;
    // Whether a row is a header may follow from its data.
    UpdateItemSize(index);
    return true;
}

void CSparkHoverList::SetCurSel(int index, bool notify)
{
    m_selected = index;
    update();
    if (notify)
        SendAppMessage(parentWidget(), WM_APP_HOVERLIST_CLICKED, 0, 0);
}

void CSparkHoverList::UpdateItemSize(int index)
{
    if (InRange(index)) {
        SHL_ITEM& row = *m_rows[index];
        row.width = MeasureText(row.text, 1).width() + (IsHeaderItem(index) ? 0 : 10);
    }
    RecomputeTotals();
}

void CSparkHoverList::RecomputeTotals()
{
    m_widest = 0;
    m_totalHeight = 0;
    for (const auto& row : m_rows) {
        m_widest = qMax(m_widest, row->width);
        m_totalHeight += row->height;
    }
}

int CSparkHoverList::RowTop(int index) const
{
    int top = 0;
    for (int i = 0; i < index; ++i)
        top += m_rows[i]->height;
    return top;
}

QSize CSparkHoverList::GetContentSize() const
{
    return QSize(m_fixedWidth == -1 ? m_widest : m_fixedWidth, m_totalHeight);
}

void CSparkHoverList::SetContentWidth(int width)
{
    m_fixedWidth = width;
    update();
}

bool CSparkHoverList::GetItemRect(int index, QRect* rect) const
{
    if (!InRange(index) || !rect)
        return false;
    const int h = GetScrollPos(Qt::Horizontal), v = GetScrollPos(Qt::Vertical);
    const int right = qMax(ClientSize().width(), GetContentSize().width()) - h;
    const int top = RowTop(index) - v;
    *rect = RectLTRB(-h, top, right, top + m_rows[index]->height);
    return true;
}

int CSparkHoverList::HitTest(const QPoint& point) const
{
    const int y = point.y() + GetScrollPos(Qt::Vertical);
    int top = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (y >= top && y < top + m_rows[i]->height)
            return i;
        top += m_rows[i]->height;
    }
    return -1;
}

bool CSparkHoverList::EnsureVisible(int index)
{
    QRect r;
    if (!GetItemRect(index, &r))
        return false;
    if (!HasScrollBar(Qt::Vertical))
        return true;
    const int clientH = ClientSize().height();
    if (r.top() >= 0 && r.top() + r.height() <= clientH)
        return true;
    // The row's bottom edge goes to the middle of the view, but its top stays in view: a view
    // smaller than two rows (one still being laid out) would cut the row's top off.
    QScrollBar* bar = ScrollBar(Qt::Vertical);
    bar->setValue(bar->value() + qMin(r.top() + r.height() - bar->pageStep() / 2, r.top()));
    return true;
}

bool CSparkHoverList::IsHeaderItem(int) const { return false; }

void CSparkHoverList::OnHoverChanged(bool inside)
{
    const int row = inside ? HitTest(mapFromGlobal(QCursor::pos())) : -1;
    if (row != m_hovered) {
        m_hovered = row;
        update();
    }
}

void CSparkHoverList::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_WHITE);
    const int clientH = ClientSize().height();
    for (int i = 0; i < GetItemCount(); ++i) {
        QRect r;
        GetItemRect(i, &r);
        if (r.top() + r.height() >= 0 && r.top() <= clientH)
            DrawItem(dc.Painter(), i, r);
    }
}

void CSparkHoverList::DrawItem(QPainter& painter, int index, const QRect& rect)
{
    CScreenDC dc(&painter, rect, false);
    const bool header = IsHeaderItem(index);
    dc.SelectStyle(header ? 6 : 1);
    // The hover look is read from where the cursor is now, not from the remembered row.
    const bool hovered = !header && QApplication::widgetAt(QCursor::pos()) == this &&
                         rect.contains(mapFromGlobal(QCursor::pos()));
    if (index == m_selected) {
        dc.FillSolidRect(rect, CLR_PANEL_FRAME);
    } else if (hovered || (!header && index == m_hovered && IsMouseInside())) {
        dc.FillSolidRect(rect, CLR_HOVER_ROW);
        dc.SetTextColor(CLR_WHITE);
    } else {
        dc.FillSolidRect(rect, CLR_WHITE);
        if (header && !GetItemText(index).isEmpty())
            dc.FillSolidRect(QRect(rect.left(), rect.top() + rect.height() - 3, rect.width(), 1), CLR_PANEL_FRAME);
    }
    const int textHeight = QFontMetrics(painter.font()).boundingRect(QStringLiteral("I")).height();
    const int x = rect.left() + (header ? 0 : 10);
    const int y = rect.top() + (rect.height() - textHeight) / 2;
    DrawText(dc, QRect(x, y, qMax(0, rect.left() + rect.width() - x), textHeight + 4), DT_SINGLELINE | DT_NOPREFIX,
             GetItemText(index));
}

void CSparkHoverList::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        CScrollableWidget::mousePressEvent(e);
        return;
    }
    if (m_hovered != -1) {
        m_hovered = -1;
        update();
    }
    const int row = HitTest(e->position().toPoint());
    if (row == -1 || IsHeaderItem(row) || row == m_selected)
        return;
    if (SendAppMessage(parentWidget(), WM_APP_HOVERLIST_QUERY, static_cast<std::uintptr_t>(GetDlgCtrlID()), row) != 0) {
        // The parent's question may have stood over the list in a box while the pointer left
        // it: the refused row, drawn as hovered meanwhile, is drawn as it is now.
        m_hovered = -1;
        update();
        return;
    }
    m_selected = row;
    update();
    SendAppMessage(parentWidget(), WM_APP_HOVERLIST_CLICKED, 0, 0);
}
