#pragma once
// The program's single-selection list: text rows on white, the row under the mouse in
// blue, the selected row grey, header rows that group the others and cannot be chosen.
// The parent may veto a click (WM_APP_HOVERLIST_QUERY) and is told after the selection
// moved (WM_APP_HOVERLIST_CLICKED).
#include "gui/ui/widgets/ScrollableWidget.h"

#include <QString>
#include <memory>
#include <vector>

class QPainter;

struct SHL_ITEM
{
    void* data = nullptr; // the caller's, never freed by the list
    QString text;
    int width = -1;       // text width (+10 for normal rows), -1 until measured
    int height = 22;
};

class CSparkHoverList : public CScrollableWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;

    explicit CSparkHoverList(QWidget* parent = nullptr);
    ~CSparkHoverList() override;

    int InsertItem(int index, const QString& text);
    bool DeleteItem(int index);
    bool DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    QString GetItemText(int index) const;
    bool SetItemText(int index, const QString& text);
    void* GetItemData(int index) const;
    bool SetItemData(int index, void* data);

    int GetCurSel() const { return m_selected; }
    bool HasSelection() const { return m_selected != -1; }
    // Sets the selection without range check (-1 clears); with notify the parent is told,
    // without being asked.
    void SetCurSel(int index, bool notify);
    int GetHoveredItem() const { return m_hovered; }

    int HitTest(const QPoint& point) const;
    bool GetItemRect(int index, QRect* rect) const;
    bool EnsureVisible(int index);
    int GetMaxItemWidth() const { return m_widest; }
    void SetContentWidth(int width);
    void UpdateItemSize(int index);

    QSize GetContentSize() const override;
    void OnHoverChanged(bool inside) override;

    // Draws one row into the list's buffer.
    virtual void DrawItem(QPainter& painter, int index, const QRect& rect);
    virtual bool IsHeaderItem(int index) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool InRange(int index) const { return index >= 0 && index < GetItemCount(); }
    void RecomputeTotals();
    int RowTop(int index) const;

    int m_hovered = -1;
    int m_selected = -1;
    int m_fixedWidth = -1;
    int m_totalHeight = 0;
    int m_widest = 0;
    std::vector<std::unique_ptr<SHL_ITEM>> m_rows;
};
