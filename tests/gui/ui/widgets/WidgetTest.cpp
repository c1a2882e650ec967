/*
 * Drives the base widget, its scrollable descendant and the tool tip helper with synthetic mouse,
 * wheel and help events, then reads back their state. The small subclasses in the unnamed
 * namespace stand in for real widgets: they record hover calls or offer a content size that a test
 * can change. Events go through sendEvent, so each has been handled when the next line runs. After
 * a change of content the tests call UpdateScrollBars before they look at bars or positions.
 */
#include "gui/ui/widgets/ScrollableWidget.h"
#include "gui/ui/widgets/Widget.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Leaves OnHoverChanged alone, which is the case where the widget must not track the mouse.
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
    // Changing this has no effect on the bars until UpdateScrollBars asks for the size again.
    QSize content{100, 100};
    QSize GetContentSize() const override { return content; }
};

void Wheel(QWidget* w, QPoint angleDelta)
{
    // The pixel delta stays empty, so the scroll distance can come from the angle delta alone,
    // where 120 is one notch.
    QWheelEvent e(QPointF(20, 20), w->mapToGlobal(QPointF(20, 20)), QPoint(), angleDelta, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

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
    // The first false comes with show(), before any mouse event. Each move then reports true
    // again, even if the pointer was already inside.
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
    // The horizontal bar leaves 150 - e rows, and the content needs one more. It would fit the
    // full 150, so the vertical bar appears just because the horizontal one took its space.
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
    // The rectangle is given in content coordinates and converted with the scroll position of this
    // moment: 120 - 100 = 20. Later scrolling does not move it, so an owner has to set its
    // rectangles again after a scroll.
    w.ToolTips().SetToolRect(1, "Pfad 1", QRect(0, 120, 50, 20));
    EXPECT_EQ(w.ToolTips().GetToolRect(1), QRect(0, 20, 50, 20));
    w.SetScrollPos(Qt::Vertical, 0);
    EXPECT_EQ(w.ToolTips().GetToolRect(1), QRect(0, 20, 50, 20));
    EXPECT_EQ(w.ToolTips().TextAt(QPoint(10, 25)), "Pfad 1");
    // The same id replaces both text and rectangle, so the old place no longer answers.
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

TEST(CScrollableWidget, WheelMovesOneLinePerNotch)
{
    Content w;
    w.resize(200, 150);
    w.content = QSize(200, 2000); // a line is 100 pixels
    w.show();
    w.UpdateScrollBars();
    const auto pos = [&] { return w.GetScrollPos(Qt::Vertical); };
    // Deltas add up until they reach 120: twelve times -20 is -240, two notches or 200 pixels,
    // while -60 and -50 stop at -110 and move nothing. A change of direction discards the
    // remainder. Without that, -100, 60 and 60 would sum to 20 and not scroll, instead of going
    // back one notch.
    struct Case
    {
        const char* what;
        std::vector<QPoint> deltas;
        int moved; // from the middle, positive towards the end
    } cases[] = {
        {"a notch towards the user", {{0, -120}}, 100},
        {"a notch away from the user", {{0, 120}}, -100},
        {"a sideways tilt", {{120, 0}, {-120, 0}}, 0},
        {"a scroll-end event without a delta", {{0, 0}}, 0},
        {"a touchpad swipe of twelve small events", std::vector<QPoint>(12, QPoint(0, -20)), 200},
        {"small events short of a notch", {{0, -60}, {0, -50}}, 0},
        {"a turn back drops what the other way left", {{0, -100}, {0, 60}, {0, 60}}, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.SetScrollPos(Qt::Vertical, 1000);
        // The two notches cancel out in position, and whichever one opposes a remainder left by
        // the previous case discards it.
        Wheel(&w, {0, 120}); // start every case from whole notches
        Wheel(&w, {0, -120});
        for (const QPoint& d : c.deltas)
            Wheel(&w, d);
        EXPECT_EQ(pos() - 1000, c.moved);
    }
}

TEST(CScrollableWidget, WheelTellsTheHoverAfterScrolling)
{
    class HoverContent : public Content
    {
    public:
        int hovers = 0;
        void OnHoverChanged(bool inside) override { hovers += inside ? 1 : 0; }
    } w;
    w.resize(200, 150);
    w.content = QSize(200, 2000);
    w.show();
    w.UpdateScrollBars();
    Wheel(&w, {0, -120});
    EXPECT_TRUE(w.IsMouseInside());
    // No mouse move was sent, so this one call comes from the wheel event. The call with false on
    // showing is not counted.
    EXPECT_EQ(w.hovers, 1);
}

TEST(CToolTipViewer, OwnersOwnTooltipShowsBesideTheTools)
{
    Content w;
    w.resize(200, 150);
    w.setToolTip("eigener Tipp");
    w.show();
    w.ToolTips().SetToolRect(1, "Pfad 1", QRect(0, 0, 50, 20));
    const auto tipText = [&](QPoint p) {
        // The help event asks for the tip at once, without the hover delay.
        QHelpEvent help(QEvent::ToolTip, p, w.mapToGlobal(p));
        QCoreApplication::sendEvent(&w, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_TRUE(tipText({10, 10}).contains("Pfad 1"));
    EXPECT_EQ(tipText({100, 100}), "eigener Tipp");
    // The tip belongs to the whole application and would otherwise outlast this test's widget.
    QToolTip::hideText();
}
