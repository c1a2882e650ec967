#pragma once
// A report list whose rows the user reorders by dragging: a dragged row lands just
// before the row it is dropped on, at the end below the last row. Delete removes the
// selected rows, Ctrl+A selects all.
#include <QTreeWidget>

class CListCtrlDragOrder : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CListCtrlDragOrder(QWidget* parent = nullptr);

    // Moves a row before target (the row count: to the end). Dropping a row on itself or
    // on the row just below it changes nothing.
    bool MoveRow(int dragged, int target);
    bool IsDragging() const { return m_dragging; }

    static constexpr int kAutoScrollStep = 10;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_dragging = false;
    int m_dragged = -1;
    int m_anchor = -1;
    int m_lastY = 0;
    QPoint m_pressPos;
};
