#pragma once
// Shows a grid's fixed rows (horizontal) or fixed columns (vertical), stacked in the
// header's sections, drawn by the grid.
#include <QHeaderView>

class CGridCtrl;

class CGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    CGridHeader(Qt::Orientation orientation, CGridCtrl* grid);

signals:
    // A column's width was dragged and the mouse let go.
    void endDrag(int column);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    QSize sizeHint() const override;

private:
    CGridCtrl* m_grid;
    int m_resized = -1;
};
