#pragma once
// A report list whose rows the user reorders by dragging: a dragged row lands just
// before the row it is dropped on, at the end below the last row. While dragging, a
// picture of the row follows the pointer and a line marks where it will land. Delete
// removes the selected rows, Ctrl+A selects all. Owners that keep data beside the rows
// hear of every move and deletion.
#include <QTreeWidget>

class QLabel;

class CListCtrlDragOrder : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CListCtrlDragOrder(QWidget* parent = nullptr);

    // Moves a row before target (the row count: to the end). Dropping a row on itself or
    // on the row just below it changes nothing.
    bool MoveRow(int dragged, int target);
    bool IsDragging() const { return m_dragging; }
    // The picture of the dragged row and the line where it would land (shown while
    // dragging).
    QLabel* DragImage() const { return m_dragImage; }
    QWidget* DropMark() const { return m_dropMark; }

    static constexpr int kAutoScrollStep = 10;

signals:
    // A row moved from one index to another (its index after the move).
    void rowMoved(int from, int to);
    // A row was deleted with the Delete key; rows are reported one by one, each by its
    // index at the time it went.
    void rowDeleted(int row);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void StartDrag();
    void EndDrag();
    void ShowDragAt(int y);

    bool m_dragging = false;
    int m_dragged = -1;
    int m_anchor = -1;
    int m_lastY = 0;
    QPoint m_pressPos;
    QLabel* m_dragImage;
    QWidget* m_dropMark;
};
