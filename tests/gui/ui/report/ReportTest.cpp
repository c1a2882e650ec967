/*
 * Tests a text report window and a small expanding bar. The report window takes printed text
 * whether open or not, keeps early text for the next opening, and runs modeless or modal. The bar
 * passes clicks, loss of focus and hovering to a drawer object, whose return value decides whether
 * a click closes the bar. The bar goes away through a deferred delete, so the tests watch it with
 * a QPointer and send that event themselves before checking that it is gone.
 */
#include "core/platform/MessageBox.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "gui/ui/report/ExpandBar.h"
#include "gui/ui/report/ReportWnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

// Text printed before Open is held back and appears once the window is open, whereas tab stops
// need an open window and are refused until then.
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
    // One unit counts as 562 twips: 2.5 * 562 = 1405 and 5 * 562 = 2810.
    EXPECT_EQ(CReportWnd::TabStopTwips(2.5f), 1405);
    EXPECT_EQ(CReportWnd::TabStopTwips(5.0f), 2810);
    const float stops[] = {2.5f, 5.0f};
    EXPECT_TRUE(wnd.SetTabStops(2, stops));
    const auto tabs = wnd.Edit()->textCursor().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    // The document holds the position in pixels of 15 twips each (1440 twips per inch at 96 dpi),
    // so 1405 twips are about 93.67.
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
    // charFormat() describes the character before the cursor. Position 2 lies within "fett",
    // position 7 within "normal", which begins at 4.
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(7);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
    EXPECT_TRUE(wnd.SetMargins(10, 20));
}

TEST(CReportWnd, ClosingAModelessWindowDestroysIt)
{
    CReportWnd wnd;
    ASSERT_TRUE(wnd.Open(nullptr, false, 200, 100));
    wnd.Printf(u"erste Prüfung\n");
    // The object lives on the stack and outlasts close(). What ends is the open state and the old
    // text: "erste Prüfung" must not turn up again after the next opening.
    wnd.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(wnd.IsOpen());
    EXPECT_FALSE(wnd.isVisible());
    // Text written now waits for the next opening, which shows it in one fresh edit.
    wnd.Printf(u"zweite Prüfung\n");
    EXPECT_FALSE(wnd.SetBold(true)) << "no window, no formats";
    ASSERT_TRUE(wnd.Open(nullptr, false, 200, 100));
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_EQ(wnd.findChildren<QTextEdit*>().size(), 1);
    EXPECT_EQ(wnd.GetText(), "zweite Prüfung\n");
    // Opening an open window keeps it and its text.
    ASSERT_TRUE(wnd.Open(nullptr, false, 200, 100));
    EXPECT_EQ(wnd.findChildren<QTextEdit*>().size(), 1);
    EXPECT_EQ(wnd.GetText(), "zweite Prüfung\n");
}

TEST(CReportWnd, ModalWindowEndsWithOkWhenClosed)
{
    CReportWnd wnd;
    wnd.Printf(u"Liste\n");
    ASSERT_TRUE(wnd.Open(nullptr, true, 200, 100));
    QString shown;
    // DoModal blocks until the window is closed, so the closing has to be queued beforehand; the
    // timer then fires inside its event loop. The text is read there, while the window is still
    // open.
    QTimer::singleShot(0, &wnd, [&] {
        shown = wnd.GetText();
        wnd.close();
    });
    EXPECT_EQ(wnd.DoModal(), 1); // IDOK
    EXPECT_EQ(shown, "Liste\n");
}

// A report longer than its window opens at its heading, not scrolled to its end.
TEST(CReportWnd, ALongReportOpensAtItsTop)
{
    CReportWnd wnd;
    wnd.Printf(u"Fehlende Werte im Bericht\n\n");
    for (int line = 1; line <= 200; ++line)
        wnd.Printf(u"Wert %d\n", line);
    ASSERT_TRUE(wnd.Open(nullptr, true, 200, 100));
    bool headingShown = false;
    QTimer::singleShot(0, &wnd, [&] {
        QTextEdit* edit = wnd.Edit();
        headingShown = QTest::qWaitFor([edit] {
            const QRect heading = edit->cursorRect(QTextCursor(edit->document()->begin()));
            // A scroll range above 0 shows that the layout has outgrown the window. Without this
            // condition the heading could count as visible merely because the lines were not laid
            // out yet.
            return edit->verticalScrollBar()->maximum() > 0 && edit->viewport()->rect().contains(heading);
        });
        wnd.close();
    });
    EXPECT_EQ(wnd.DoModal(), 1); // IDOK
    EXPECT_TRUE(headingShown);
}

TEST(CReportWnd, BoldWithoutAFontOfItsOwn)
{
    CReportWnd wnd;
    ASSERT_TRUE(wnd.Open(nullptr, false, 200, 100));
    EXPECT_TRUE(wnd.SetBold(true));
    wnd.Printf(u"Kopf\n");
    EXPECT_TRUE(wnd.SetBold(false));
    wnd.Printf(u"Zeile\n");
    QTextCursor c(wnd.Edit()->document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    // "Kopf" and its line break take positions 0 to 4, so 7 lies within "Zeile".
    c.setPosition(7);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
}

namespace {
// Records what the bar reports. accept is the answer given to clicks: true lets the bar close,
// false keeps it open.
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
    // The bar takes the drawer's address on construction, so the pointer back can only be set
    // afterwards, and must be set before the first click.
    drawer.bar = bar;
    bar->Open();
    QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(3, 4));
    ASSERT_TRUE(bar);
    // Only the click itself is recorded: the deactivation sent from within it did not come through
    // as a second report with (-1, -1).
    EXPECT_EQ(drawer.clicks.size(), 1u);
    EXPECT_TRUE(drawer.rights[0]);
    drawer.accept = true;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(3, 4));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bar);
}

TEST(CDlgExpandBar, IsAPopupThatClosesOnAClickElsewhereOrEscape)
{
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "click elsewhere" : "Escape");
        Drawer drawer;
        QPointer<CDlgExpandBar> bar = new CDlgExpandBar(nullptr, QRect(100, 100, 120, 40), &drawer);
        bar->Open();
        EXPECT_EQ(bar->windowType(), Qt::Popup);
        if (way == 0)
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(300, 5)); // the popup sees it
        else
            QTest::keyClick(bar, Qt::Key_Escape);
        ASSERT_EQ(drawer.clicks.size(), 1u) << "the drawer hears of it once";
        EXPECT_EQ(drawer.clicks[0], QPoint(-1, -1));
        // The flag is true although a left button or a key was used: together with (-1, -1) it
        // marks the closing, not the button pressed.
        EXPECT_TRUE(drawer.rights[0]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(bar);
    }
}

TEST(CDlgExpandBar, HoverFollowsThePointerOverTheBar)
{
    class Hover : public Drawer
    {
    public:
        std::vector<bool> seen;
        void OnExpandedHover(bool inside) override { seen.push_back(inside); }
    } drawer;
    QPointer<CDlgExpandBar> bar = new CDlgExpandBar(nullptr, QRect(0, 0, 120, 40), &drawer);
    bar->Open();
    for (QPoint p : {QPoint(10, 10), QPoint(20, 10), QPoint(300, 10) /* beyond the bar */, QPoint(310, 10)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), bar->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    }
    // Inside the bar each move is reported, outside only the first: (300, 10) gives the false and
    // (310, 10) adds nothing.
    EXPECT_EQ(drawer.seen, std::vector<bool>({true, true, false}));
    bar->close();
}

TEST(CDlgExpandBar, MessageBoxFromAClickKeepsTheBarAndTakesItsAnswer)
{
    // The drawer asks a question from its click; the question's window takes the pointer
    // (the clicks go through the window system, as a person's do).
    class Asking : public Drawer
    {
    public:
        int answer = 0;
        bool OnExpandedClick(int x, int y, bool right) override
        {
            // The closing report comes as (-1, -1) and must not ask the question again, so only
            // clicks inside the bar do.
            if (x >= 0)
                answer = ShowMessageBox(MB_YESNO, u"Bildschirm wechseln?");
            return Drawer::OnExpandedClick(x, y, right);
        }
    } drawer;
    InstallSparkMessageBox();
    // The click on No is queued with a timer so that it comes once the box is up and handling
    // events; this answer is what ends the question.
    CSparkMessageBox::SetShowHook([](CSparkMessageBox& box) {
        QTimer::singleShot(0, &box, [&box] {
            CSparkButton* no = box.GetButton(IDNO);
            QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {}, no->mapTo(&box, no->rect().center()));
        });
    });
    QWidget main;
    main.resize(400, 300);
    main.show();
    QPointer<CDlgExpandBar> bar = new CDlgExpandBar(&main, QRect(main.mapToGlobal(QPoint(10, 10)), QSize(120, 40)), &drawer);
    bar->Open();
    QTest::mouseClick(bar->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawer.answer != 0; }, 10000));
    EXPECT_EQ(drawer.answer, IDNO);
    // accept is false, so the bar stays after the answer, and the box taking the focus must not
    // have counted as a loss. It must also be the active popup again, or the next click outside
    // would not reach it.
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), bar.data());
    // A click on the main window then ends the bar.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, QPoint(300, 250));
    // (300, 250) is clear of the bar, which covers 120 by 40 pixels from (10, 10) of main. The
    // click arrives through the event loop, so each round of waiting sends the deferred deletes
    // anew.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !bar;
    }, 10000));
    ASSERT_EQ(drawer.clicks.size(), 2u);
    EXPECT_EQ(drawer.clicks[1], QPoint(-1, -1));
    // The hook and the presenter are not tied to this test's objects and would stay in force for
    // tests that run later.
    CSparkMessageBox::SetShowHook(nullptr);
    SetMessageBoxPresenter(nullptr);
}
