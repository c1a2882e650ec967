#include "gui/ui/widgets/ScrollableWidget.h"
#include "gui/ui/widgets/Widget.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Plain : public CWidget
{
};

class Hovering : public CWidget
{
public:
    std::vector<bool> calls;
    void OnHoverChanged(bool inside) override { calls.push_back(inside); }
};

class Content : public CScrollableWidget
{
public:
    QSize content{100, 100};
    QSize GetContentSize() const override { return content; }
};

void Move(QWidget* w, QPoint p)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

TEST(CWidget, OnlyOverridesHearTheMouse)
{
    Plain plain;
    plain.show();
    Move(&plain, {5, 5});
    EXPECT_FALSE(plain.IsHoverTracking());
    EXPECT_FALSE(plain.IsMouseInside());

    Hovering hover;
    hover.show();
    ASSERT_EQ(hover.calls, std::vector<bool>({false}));
    Move(&hover, {5, 5});
    Move(&hover, {6, 5});
    EXPECT_TRUE(hover.IsMouseInside());
    EXPECT_EQ(hover.calls, std::vector<bool>({false, true, true}));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&hover, &leave);
    EXPECT_FALSE(hover.IsMouseInside());
    EXPECT_EQ(hover.calls.back(), false);
}

TEST(CScrollableWidget, BarsFollowTheContent)
{
    Content w;
    w.resize(200, 150);
    w.show();
    const int e = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w);
    w.UpdateScrollBars();
    EXPECT_FALSE(w.HasScrollBar(Qt::Horizontal) || w.HasScrollBar(Qt::Vertical));
    w.content = QSize(200, 150); // exactly the client: no bar
    w.UpdateScrollBars();
    EXPECT_FALSE(w.HasScrollBar(Qt::Horizontal) || w.HasScrollBar(Qt::Vertical));
    w.content = QSize(210, 100);
    w.UpdateScrollBars();
    EXPECT_TRUE(w.HasScrollBar(Qt::Horizontal));
    EXPECT_FALSE(w.HasScrollBar(Qt::Vertical));
    w.content = QSize(210, 150 - e + 1);
    w.UpdateScrollBars();
    EXPECT_TRUE(w.HasScrollBar(Qt::Horizontal));
    EXPECT_TRUE(w.HasScrollBar(Qt::Vertical));
    EXPECT_EQ(w.ClientSize(), QSize(200 - e, 150 - e));
    // Shrinking the content hides them again.
    w.content = QSize(50, 50);
    w.UpdateScrollBars();
    EXPECT_FALSE(w.HasScrollBar(Qt::Horizontal) || w.HasScrollBar(Qt::Vertical));
}

TEST(CToolTipViewer, RectanglesStayWhereTheyWerePut)
{
    Content w;
    w.resize(200, 150);
    w.content = QSize(200, 1000);
    w.show();
    w.UpdateScrollBars();
    w.SetScrollPos(Qt::Vertical, 100);
    w.ToolTips().SetToolRect(1, "Pfad 1", QRect(0, 120, 50, 20));
    EXPECT_EQ(w.ToolTips().GetToolRect(1), QRect(0, 20, 50, 20));
    w.SetScrollPos(Qt::Vertical, 0);
    EXPECT_EQ(w.ToolTips().GetToolRect(1), QRect(0, 20, 50, 20));
    EXPECT_EQ(w.ToolTips().TextAt(QPoint(10, 25)), "Pfad 1");
    w.ToolTips().SetToolRect(1, "Pfad 2", QRect(0, 0, 10, 10));
    EXPECT_EQ(w.ToolTips().TextAt(QPoint(5, 5)), "Pfad 2");
    EXPECT_TRUE(w.ToolTips().TextAt(QPoint(10, 25)).isEmpty());
    w.ToolTips().RemoveTool(1);
    EXPECT_FALSE(w.ToolTips().HasTool(1));

    QWidget control;
    w.ToolTips().SetToolWindow(&control, "erster");
    w.ToolTips().SetToolWindow(&control, "zweiter <b>");
    EXPECT_TRUE(control.toolTip().contains("zweiter &lt;b&gt;"));
    EXPECT_FALSE(control.toolTip().contains("erster"));
    EXPECT_TRUE(ToolTipHtml("a\nb").contains("a<br>b"));
}
