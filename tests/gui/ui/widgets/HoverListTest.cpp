#include "core/platform/Colour.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/ui/widgets/ScrollMath.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "support/TestWait.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A parent that records the list's messages and may veto a click.
class Parent : public QWidget
{
public:
    bool veto = false;
    std::vector<std::pair<unsigned, std::intptr_t>> seen;

protected:
    bool event(QEvent* e) override
    {
        if (const unsigned m = CAppEvent::MessageOf(e)) {
            auto* app = static_cast<CAppEvent*>(e);
            seen.push_back({m, app->lParam()});
            if (m == WM_APP_HOVERLIST_QUERY && veto)
                SetAppMessageResult(e, 1);
            return true;
        }
        return QWidget::event(e);
    }
};

// Counts one kind of event that reaches a widget while it lives.
class CEventCounter : public QObject
{
public:
    CEventCounter(QObject* watched, QEvent::Type type, int* count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == m_type)
            ++*m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

class HeaderList : public CSparkHoverList
{
public:
    using CSparkHoverList::CSparkHoverList;
    bool IsHeaderItem(int index) const override { return index == 0; }
};

struct Fixture
{
    Parent parent;
    HeaderList* list;
    Fixture(int rows = 5)
    {
        parent.resize(300, 200);
        list = new HeaderList(&parent);
        list->SetDlgCtrlID(1377);
        list->setGeometry(0, 0, 200, 150);
        list->InsertItem(0, "Gruppe");
        for (int i = 1; i < rows; ++i)
            list->InsertItem(i, QStringLiteral("Wert %1").arg(i));
        list->UpdateScrollBars();
        parent.show();
    }
    void click(int row)
    {
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, row * 22 + 11));
    }
};

} // namespace

TEST(SparkHoverList, ClickAsksTheParentThenTellsIt)
{
    Fixture f;
    f.click(2);
    ASSERT_EQ(f.parent.seen.size(), 2u);
    EXPECT_EQ(f.parent.seen[0].first, WM_APP_HOVERLIST_QUERY);
    EXPECT_EQ(f.parent.seen[0].second, 2);
    EXPECT_EQ(f.parent.seen[1].first, WM_APP_HOVERLIST_CLICKED);
    EXPECT_EQ(f.list->GetCurSel(), 2);
}

TEST(SparkHoverList, VetoKeepsTheSelection)
{
    Fixture f;
    f.list->SetCurSel(1, false);
    f.parent.veto = true;
    f.click(3);
    EXPECT_EQ(f.list->GetCurSel(), 1);
    ASSERT_EQ(f.parent.seen.size(), 1u);
    EXPECT_EQ(f.parent.seen[0].first, WM_APP_HOVERLIST_QUERY);
}

// The parent's question (a box over the list) leaves the refused row drawn as hovered
// beneath it; the list is drawn anew, so that only the row that stays selected is marked.
TEST(SparkHoverList, VetoRedrawsTheList)
{
    Fixture f;
    f.list->SetCurSel(1, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.parent));
    QCoreApplication::processEvents();
    f.parent.veto = true;
    int paints = 0;
    CEventCounter counter(f.list, QEvent::Paint, &paints);
    f.click(3);
    EXPECT_TRUE(QTest::qWaitFor([&paints] { return paints > 0; }, TEST_WAIT_MS));
    EXPECT_EQ(f.list->GetCurSel(), 1);
    EXPECT_EQ(f.list->GetHoveredItem(), -1);
}

// A row made visible has its bottom edge in the middle of the view, but never so far down
// that its own top leaves the view (a view smaller than two rows, as while being laid out).
TEST(SparkHoverList, EnsureVisibleKeepsTheRowsTopInView)
{
    const struct
    {
        int height, row, position;
        const char* why;
    } cases[] = {
        {16, 0, 0, "the first row in a view smaller than a row"},
        {16, 3, 66, "a lower row in it: its top at the view's top"},
        {60, 8, 168, "a taller view: the row's bottom in the middle"},
        {60, 1, 0, "a row in view stays where it is"},
    };
    for (const auto& c : cases) {
        Fixture f(20);
        f.list->setGeometry(0, 0, 200, c.height);
        f.list->UpdateScrollBars();
        ASSERT_TRUE(f.list->HasScrollBar(Qt::Vertical)) << c.why;
        f.list->EnsureVisible(c.row);
        EXPECT_EQ(f.list->GetScrollPos(Qt::Vertical), c.position) << c.why;
    }
}

TEST(SparkHoverList, HeaderEmptyAreaAndSelectedRowSendNothing)
{
    Fixture f;
    f.list->SetCurSel(2, false);
    f.click(0);          // header
    f.click(2);          // already selected
    QTest::mouseClick(f.list, Qt::LeftButton, {}, QPoint(20, 140)); // below the last row
    QTest::mouseClick(f.list, Qt::RightButton, {}, QPoint(20, 3 * 22 + 5));
    EXPECT_TRUE(f.parent.seen.empty());
    EXPECT_EQ(f.list->GetCurSel(), 2);
}

TEST(SparkHoverList, SetCurSelNotifiesWithoutAsking)
{
    Fixture f;
    f.list->SetCurSel(2, false);
    f.list->SetCurSel(2, true);
    ASSERT_EQ(f.parent.seen.size(), 1u);
    EXPECT_EQ(f.parent.seen[0].first, WM_APP_HOVERLIST_CLICKED);
}

TEST(SparkHoverList, RowsAndRanges)
{
    Fixture f(3);
    EXPECT_EQ(f.list->InsertItem(1000, "neu"), 3);
    EXPECT_EQ(f.list->GetItemCount(), 4);
    EXPECT_FALSE(f.list->DeleteItem(4));
    EXPECT_FALSE(f.list->SetItemText(-1, "x"));
    EXPECT_TRUE(f.list->GetItemText(9).isEmpty());
    EXPECT_EQ(f.list->GetItemData(9), nullptr);
    int data = 0;
    EXPECT_TRUE(f.list->SetItemData(3, &data));
    EXPECT_EQ(f.list->GetItemData(3), &data);
    QRect r;
    EXPECT_FALSE(f.list->GetItemRect(4, &r));
    EXPECT_TRUE(f.list->GetItemRect(1, &r));
    EXPECT_EQ(r, QRect(0, 22, 200, 22));
    EXPECT_EQ(f.list->HitTest(QPoint(500, 23)), 1);
    // Header rows measure without the indent.
    EXPECT_EQ(f.list->GetMaxItemWidth(), qMax(MeasureText("Gruppe", 1).width(), MeasureText("Wert 2", 1).width() + 10));
    // The selection is an index only: a refill does not clear it.
    f.list->SetCurSel(2, false);
    f.list->DeleteAllItems();
    EXPECT_EQ(f.list->GetCurSel(), 2);
    EXPECT_EQ(f.list->GetItemData(2), nullptr);
}

TEST(SparkHoverList, HundredRowsScrollAndWheel)
{
    Fixture f(100);
    EXPECT_EQ(f.list->GetContentSize().height(), 2200);
    EXPECT_TRUE(f.list->HasScrollBar(Qt::Vertical));
    QWheelEvent wheel(QPointF(20, 20), f.list->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.list, &wheel);
    EXPECT_EQ(f.list->GetScrollPos(Qt::Vertical), 110);
    EXPECT_EQ(f.list->HitTest(QPoint(5, 0)), 5);
    // EnsureVisible puts the row's bottom in the middle of the view.
    EXPECT_TRUE(f.list->EnsureVisible(50));
    QRect r;
    f.list->GetItemRect(50, &r);
    EXPECT_NEAR(r.top() + r.height(), f.list->ScrollBar(Qt::Vertical)->pageStep() / 2, 1);
    EXPECT_FALSE(f.list->EnsureVisible(100));
}

TEST(SparkHoverList, ContentWidthAndFullRowPainting)
{
    Fixture f;
    f.list->SetContentWidth(300);
    EXPECT_EQ(f.list->GetContentSize().width(), 300);
    f.list->UpdateScrollBars();
    EXPECT_TRUE(f.list->HasScrollBar(Qt::Horizontal));
    f.list->SetContentWidth(-1);
    f.list->UpdateScrollBars();
    EXPECT_FALSE(f.list->HasScrollBar(Qt::Horizontal));
    // Selected rows are grey across the whole client width.
    f.list->SetCurSel(1, false);
    const QImage img = f.list->grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(195, 30))), 0xD4D4D4u);
    EXPECT_EQ(ToColorRef(QColor(img.pixel(195, 60))), 0xFFFFFFu);
}

TEST(ScrollMath, StepsAndBars)
{
    // size 2200: line 110, page 550.
    EXPECT_EQ(ScrollPosition(EScrollRequest::LineDown, 0, 2200, 2050, 0), 110);
    EXPECT_EQ(ScrollPosition(EScrollRequest::LineDown, 2000, 2200, 2050, 0), 2050);
    EXPECT_EQ(ScrollPosition(EScrollRequest::LineUp, 100, 2200, 2050, 0), 0);
    EXPECT_EQ(ScrollPosition(EScrollRequest::PageUp, 600, 2200, 2050, 0), 50);
    EXPECT_EQ(ScrollPosition(EScrollRequest::PageDown, 1600, 2200, 2050, 0), 2050);
    EXPECT_EQ(ScrollPosition(EScrollRequest::Thumb, 5, 2200, 2050, 777), 777);
    EXPECT_EQ(ScrollPosition(EScrollRequest::Bottom, 5, 2200, 2050, 0), 2050);
    EXPECT_EQ(ScrollPosition(EScrollRequest::End, 5, 2200, 2050, 0), 5);
    EXPECT_EQ(ScrollPosition(EScrollRequest::LineDown, 0, 100, 0, 0), 0);

    // Smaller both ways: no bars; exactly the client size: no bars.
    EXPECT_FALSE(ComputeScrollBars(200, 100, false, false, 150, 80, 17, 17).needH);
    const sScrollBars exact = ComputeScrollBars(200, 100, false, false, 200, 100, 17, 17);
    EXPECT_FALSE(exact.needH || exact.needV);
    // 10 wider: only the horizontal bar, unless the height is within a bar of the client.
    const sScrollBars wide = ComputeScrollBars(200, 100, false, false, 210, 50, 17, 17);
    EXPECT_TRUE(wide.needH);
    EXPECT_FALSE(wide.needV);
    const sScrollBars both = ComputeScrollBars(200, 100, false, false, 210, 90, 17, 17);
    EXPECT_TRUE(both.needH && both.needV);
    EXPECT_EQ(both.pageW, 183);
}

TEST(SparkHoverList, HeaderLineAndHoveredRow)
{
    Fixture f;
    // A header row with text has a line three pixels above its bottom edge.
    QImage img = f.list->grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(100, 19))), 0xD4D4D4u);
    EXPECT_EQ(ToColorRef(QColor(img.pixel(100, 15))), 0xFFFFFFu);
    // The row under the mouse is blue; a click clears the hover look.
    const QPoint at(20, 3 * 22 + 5);
    QCursor::setPos(f.list->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), f.list->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(f.list, &move);
    EXPECT_EQ(f.list->GetHoveredItem(), 3);
    img = f.list->grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(150, 3 * 22 + 2))), 0xBA7D38u);
    f.click(3);
    EXPECT_EQ(f.list->GetHoveredItem(), -1);
    EXPECT_EQ(f.list->GetCurSel(), 3);
    img = f.list->grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(150, 3 * 22 + 2))), 0xD4D4D4u);
    // Leaving the list clears the hovered row.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.list, &leave);
    EXPECT_EQ(f.list->GetHoveredItem(), -1);
}
