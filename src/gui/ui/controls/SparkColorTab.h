#pragma once
// The program's tab strip: gradient tabs with cut corners, the hovered tab dark blue, the
// selected tab opening into the page below its baseline gap.
#include <QTabBar>

class CSparkColorTab : public QTabBar
{
    Q_OBJECT
public:
    explicit CSparkColorTab(QWidget* parent = nullptr);
    int GetHoveredTab() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    QSize tabSizeHint(int index) const override;

private:
    void DrawTab(class CScreenDC& dc, int index);
    void SetHovered(int tab);

    int m_hovered = -1;
};
