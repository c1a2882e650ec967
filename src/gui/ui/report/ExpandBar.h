#pragma once
// A borderless popup for content that does not fit where it belongs. It only hands
// painting, hover and clicks to its drawer, and closes on a click the drawer accepts or
// when it loses the focus: a click elsewhere, Escape, another window or application (the
// drawer is told with the point (-1, -1)). As a popup it needs no window manager's help
// to close.
#include <QDialog>
#include <QRect>

class QPainter;

class CExpDrawer
{
public:
    virtual ~CExpDrawer() = default;
    virtual void DrawExpanded(QWidget* bar, QPainter& painter) = 0;
    // true: the drawer is done and the bar closes.
    virtual bool OnExpandedClick(int x, int y, bool right) = 0;
    virtual void OnExpandedHover(bool inside) = 0;
};

class CDlgExpandBar : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 751;

    // rect in screen coordinates. The bar deletes itself once closed; the drawer must
    // outlive it.
    CDlgExpandBar(QWidget* parent, const QRect& rect, CExpDrawer* drawer);
    // Opens the bar at its place, modeless.
    void Open();
    bool IsClosing() const { return m_drawer == nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Click(int x, int y, bool right);
    void FocusLost();

    CExpDrawer* m_drawer;
    QRect m_rect;
    bool m_tracking = false;
    bool m_closeOnFocusLoss = true;
};
