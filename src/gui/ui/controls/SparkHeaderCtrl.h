#pragma once
// A flat header: 0xDEDEDE with texts in the default style, indented; no dividers, sort
// arrows or pressed looks.
#include <QHeaderView>

class CSparkHeaderCtrl : public QHeaderView
{
    Q_OBJECT
public:
    explicit CSparkHeaderCtrl(Qt::Orientation orientation, QWidget* parent = nullptr);
    int GetIndent() const { return m_indent; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int m_indent = 5;
};
