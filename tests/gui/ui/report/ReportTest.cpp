#include "gui/ui/report/ExpandBar.h"
#include "gui/ui/report/ReportWnd.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

TEST(CReportWnd, TextBeforeOpeningAndAfter)
{
    CReportWnd wnd;
    wnd.Printf(u"Zeile %d\n", 1);
    EXPECT_FALSE(wnd.IsOpen());
    EXPECT_FALSE(wnd.SetTabStops(1, nullptr));
    ASSERT_TRUE(wnd.Open(nullptr, false, 200, 100));
    EXPECT_EQ(wnd.GetText(), "Zeile 1\n");
    wnd.Printf(u"Zeile %d\n", 2);
    EXPECT_EQ(wnd.GetText(), "Zeile 1\nZeile 2\n");
    EXPECT_EQ(wnd.windowTitle(), "Quorvalent");
    EXPECT_EQ(wnd.Edit()->objectName(), "ctrl1956");
    EXPECT_TRUE(wnd.Edit()->isReadOnly());
    // After a resize further text goes in at the top.
    wnd.resize(400, 300);
    wnd.Printf(u"oben ");
    EXPECT_TRUE(wnd.GetText().startsWith("oben Zeile 1"));
    wnd.Clear();
    EXPECT_TRUE(wnd.GetText().isEmpty());
    EXPECT_EQ(wnd.minimumSize(), QSize(100, 40));
}

TEST(CReportWnd, TitleTabStopsAndBold)
{
    CReportWnd wnd;
    wnd.SetTitle("Parameterprüfung");
    wnd.Open(nullptr, false, 200, 100);
    EXPECT_EQ(wnd.windowTitle(), "Parameterprüfung");
    EXPECT_EQ(CReportWnd::TabStopTwips(2.5f), 1405);
    EXPECT_EQ(CReportWnd::TabStopTwips(5.0f), 2810);
    const float stops[] = {2.5f, 5.0f};
    EXPECT_TRUE(wnd.SetTabStops(2, stops));
    const auto tabs = wnd.Edit()->textCursor().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_NEAR(tabs[0].position, 1405 / 15.0, 0.01);
    std::vector<float> many(33, 1.0f);
    EXPECT_FALSE(wnd.SetTabStops(33, many.data()));
    EXPECT_TRUE(wnd.SetTextFont(QFont("Arial", 10)));
    EXPECT_TRUE(wnd.SetBold(true));
    wnd.Printf(u"fett");
    EXPECT_TRUE(wnd.SetBold(false));
    wnd.Printf(u"normal");
    const QTextBlock block = wnd.Edit()->document()->begin();
    QTextCursor c(block);
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(7);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
    EXPECT_TRUE(wnd.SetMargins(10, 20));
}

namespace {
class Drawer : public CExpDrawer
{
public:
    std::vector<QPoint> clicks;
    std::vector<bool> rights;
    bool accept = false;
    int hovers = 0;
    void DrawExpanded(QWidget* bar, QPainter& p) override { p.fillRect(bar->rect(), Qt::blue); }
    bool OnExpandedClick(int x, int y, bool right) override
    {
        clicks.push_back({x, y});
        rights.push_back(right);
        return accept;
    }
    void OnExpandedHover(bool inside) override { hovers += inside ? 1 : 0; }
};
} // namespace

TEST(CDlgExpandBar, ClicksAndFocusLoss)
{
    Drawer drawer;
    QPointer<CDlgExpandBar> bar = new CDlgExpandBar(nullptr, QRect(100, 100, 120, 40), &drawer);
    bar->Open();
    EXPECT_EQ(bar->geometry(), QRect(100, 100, 120, 40));
    // A refused click keeps the bar open.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(10, 5));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    ASSERT_EQ(drawer.clicks.size(), 1u);
    EXPECT_EQ(drawer.clicks[0], QPoint(10, 5));
    EXPECT_FALSE(drawer.rights[0]);
    // Losing the focus tells the drawer with (-1, -1) and the right-button flag.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(bar, &deactivate);
    ASSERT_EQ(drawer.clicks.size(), 2u);
    EXPECT_EQ(drawer.clicks[1], QPoint(-1, -1));
    EXPECT_TRUE(drawer.rights[1]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bar);
}

TEST(CDlgExpandBar, AcceptedClickClosesAndFocusLossDuringAClickDoesNot)
{
    class Opener : public Drawer
    {
    public:
        CDlgExpandBar* bar = nullptr;
        bool OnExpandedClick(int x, int y, bool right) override
        {
            // A window opened from the click takes the focus: the bar must survive it.
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(bar, &deactivate);
            return Drawer::OnExpandedClick(x, y, right);
        }
    } drawer;
    QPointer<CDlgExpandBar> bar = new CDlgExpandBar(nullptr, QRect(0, 0, 50, 50), &drawer);
    drawer.bar = bar;
    bar->Open();
    QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(3, 4));
    ASSERT_TRUE(bar);
    EXPECT_EQ(drawer.clicks.size(), 1u);
    EXPECT_TRUE(drawer.rights[0]);
    drawer.accept = true;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(3, 4));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bar);
}
