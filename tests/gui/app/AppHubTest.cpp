/*
 * Tests how theApp passes program messages to windows, shows queued warnings and guards its timer,
 * and how CMessageHook, installed as an event filter on the application, routes keys and wheel
 * turns. The tests of theApp share one global object, log and queue, so their fixture empties the
 * log and queue around each test, and a test that lists a tool window takes it off again before
 * the window goes out of scope. The routing tests send made-up events through
 * QApplication::sendEvent, so the hook sees them before the target does, and read the outcome from
 * scroll bars, controls or counters.
 */
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/CommLog.h"
#include "gui/app/MessageHook.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/ui/widgets/FrameHost.h"
#include "support/MessageBoxCapture.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A widget that counts the program messages it receives.
class CCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int received = 0;

protected:
    bool event(QEvent* e) override
    {
        // Only these two messages are counted and end here; other events take the normal widget
        // path.
        if (CAppEvent::MessageOf(e) == WM_APP_SITE_INFO_CHANGED || CAppEvent::MessageOf(e) == WM_APP_COMMLOG_CHANGED) {
            ++received;
            return true;
        }
        return QWidget::event(e);
    }
};

class AppHubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log and queue outlive a test, so a warning left by an earlier one would turn up
        // among this test's boxes.
        ClearCommLogAndQueue();
    }
    void TearDown() override { ClearCommLogAndQueue(); }

    // Collects the texts of the message boxes. A test can set onBox to run code while a box is
    // open and to give its answer.
    CMessageBoxCapture m_boxes;
};

TEST_F(AppHubTest, BroadcastReachesEveryListedWindowAndItsDescendantsOnce)
{
    auto* frame = new CMainFrame(nullptr, nullptr, 1);
    ASSERT_TRUE(frame->CheckMissingValues(nullptr));
    auto* inner = new CCounter(frame->centralWidget());
    auto* deeper = new CCounter(inner);
    auto* owned = new QDialog(frame); // a window of its own, not a descendant
    auto* inDialog = new CCounter(owned);
    CCounter tool;
    // The tool window has no frame above it, so the broadcast reaches it only through this list.
    theApp.AddToolWindow(&tool);

    theApp.SendMessageToAllFrames(WM_APP_SITE_INFO_CHANGED);
    EXPECT_EQ(1, inner->received);
    EXPECT_EQ(1, deeper->received);
    EXPECT_EQ(1, tool.received);
    EXPECT_EQ(0, inDialog->received);

    theApp.RemoveToolWindow(&tool);
    delete frame;
    EXPECT_TRUE(theApp.GetMainFrames().empty());
    // With the frame deleted and the tool window off the list, nobody is left to tell, so the
    // count stays at 1.
    theApp.SendMessageToAllFrames(WM_APP_SITE_INFO_CHANGED);
    EXPECT_EQ(1, tool.received);
}

TEST_F(AppHubTest, FlushShowsTheNewestFourWarningsAndTellsLogReaders)
{
    CCounter tool;
    theApp.AddToolWindow(&tool);
    // One warning more than a flush shows: of 1 to 5 the oldest is dropped, and 2 to 5 appear in
    // the order they were queued.
    for (int i = 1; i <= 5; ++i)
        QueueUserMessage("M1", u"warning %d", i);
    CommLog("M1", u"timeout");
    theApp.FlushMessages();
    EXPECT_EQ((QStringList{"USM M1:\nwarning 2", "USM M1:\nwarning 3", "USM M1:\nwarning 4", "USM M1:\nwarning 5"}),
              m_boxes.texts);
    // Five warnings and a log entry came in before the flush, yet the tool window is told once.
    EXPECT_EQ(1, tool.received);
    theApp.FlushMessages(); // nothing new
    EXPECT_EQ(1, tool.received);
    EXPECT_EQ(4, m_boxes.texts.size());
    theApp.RemoveToolWindow(&tool);
}

TEST_F(AppHubTest, TickIsNeverReentered)
{
    QueueUserMessage("M1", u"first");
    QueueUserMessage("M1", u"second");
    int depth = 0;
    int deepest = 0;
    m_boxes.onBox = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        theApp.AppTimerProc(); // the next tick arriving while the box is open
        --depth;
        return IDOK;
    };
    theApp.AppTimerProc();
    // Depth goes 1, 0, 1, 0 when the nested tick returns without a box. Had it shown "second"
    // while "first" was open, deepest would be 2; instead the outer tick shows it afterwards.
    EXPECT_EQ(1, deepest);
    EXPECT_EQ((QStringList{"USM M1:\nfirst", "USM M1:\nsecond"}), m_boxes.texts);
}

// A frame whose form scrolls: the keys scroll any such form, whatever the frame.
class CScrollingFrame : public QWidget, public CFrameHost
{
public:
    CScrollingFrame() : m_form(new QScrollArea(this)) {}
    QScrollArea* GetFormScrollArea() const { return m_form; }
    CUSM* GetFrameSelection() const override { return nullptr; }
    CUSM* GetFrameCurrentUsm() const override { return nullptr; }
    // The only answer that is not null or false, so the scrolling has to work from the form window
    // alone, with nothing selected.
    QWidget* GetFrameFormWindow() const override { return m_form; }
    CUSM* GetFrameFormUsm() const override { return nullptr; }
    bool IsFrameReplayingOnDashboard() const override { return false; }

protected:
    // No layout manages the scroll area, so it is fitted to the frame here; its size decides how
    // far the form can scroll.
    void resizeEvent(QResizeEvent*) override { m_form->setGeometry(rect()); }

private:
    QScrollArea* m_form;
};

// A frame whose form is larger than its window, with an edit field, a combo box and a grid.
class KeyRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new CScrollingFrame;
        auto* content = new QWidget;
        // Far larger than the 400 by 300 window, so there is room to scroll both ways.
        content->setMinimumSize(3000, 3000);
        auto* layout = new QVBoxLayout(content);
        m_edit = new QLineEdit("text", content);
        m_combo = new QComboBox(content);
        m_combo->addItems({"a", "b", "c"});
        layout->addWidget(m_edit);
        layout->addWidget(m_combo);
        layout->addStretch();
        m_frame->GetFormScrollArea()->setWidgetResizable(false);
        // The scroll area takes ownership of the content, so deleting the frame frees the edit
        // field and the combo box too.
        m_frame->GetFormScrollArea()->setWidget(content);
        m_frame->setGeometry(0, 0, 400, 300);
        m_frame->show();
        qApp->installEventFilter(&m_hook);
    }
    void TearDown() override
    {
        // The hook comes off first, so it sees nothing of the frame being torn down.
        qApp->removeEventFilter(&m_hook);
        delete m_frame;
    }

    void Press(QWidget* target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the target, so keyboard focus plays no part, and handled before the
        // call returns, so the scroll bars can be read at once.
        QApplication::sendEvent(target, &press);
    }
    int Vertical() const { return m_frame->GetFormScrollArea()->verticalScrollBar()->value(); }
    int Horizontal() const { return m_frame->GetFormScrollArea()->horizontalScrollBar()->value(); }

    CMessageHook m_hook;
    CScrollingFrame* m_frame = nullptr;
    QLineEdit* m_edit = nullptr;
    QComboBox* m_combo = nullptr;
};

TEST_F(KeyRoutingTest, ScrollKeysMoveTheFormUnlessTheControlKeepsThem)
{
    Press(m_edit, Qt::Key_PageDown);
    EXPECT_GT(Vertical(), 0);
    const int afterPage = Vertical();
    Press(m_edit, Qt::Key_Up);
    EXPECT_LT(Vertical(), afterPage);

    // Behind the last letter of "text", so Left has room to move the caret from 4 to 3, which
    // shows that the edit field got the key.
    m_edit->setCursorPosition(4);
    Press(m_edit, Qt::Key_Left); // moves the caret, not the form
    EXPECT_EQ(0, Horizontal());
    EXPECT_EQ(3, m_edit->cursorPosition());

    const int before = Vertical();
    Press(m_combo, Qt::Key_Down); // the combo box keeps it
    EXPECT_EQ(before, Vertical());
    EXPECT_EQ(1, m_combo->currentIndex());
    // The combo box keeps the vertical keys but not the horizontal ones, so Right scrolls the
    // form.
    Press(m_combo, Qt::Key_Right);
    EXPECT_GT(Horizontal(), 0);
}

// Counts the key presses that reach the object it watches.
class CKeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++presses;
        // Returning false lets the key go on to the watched object, so counting changes nothing.
        return false;
    }
};

TEST_F(KeyRoutingTest, KeysPassUnchangedWithoutAScrollBar)
{
    CKeyCounter counter;
    // Filters on the application run before those on the object itself, so a key the hook takes
    // never gets to this counter.
    m_edit->installEventFilter(&counter);
    Press(m_edit, Qt::Key_PageDown); // taken by the form
    EXPECT_EQ(0, counter.presses);

    m_frame->GetFormScrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Press(m_edit, Qt::Key_PageDown); // no vertical scroll bar: the edit field gets it
    EXPECT_EQ(1, counter.presses);
    m_edit->removeEventFilter(&counter);
}

// Counts the wheel events it receives.
class CWheelCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        ++wheels;
        e->accept();
    }
};

TEST(WheelRouting, AChartsWheelGoesToItsParent)
{
    CMessageHook hook;
    qApp->installEventFilter(&hook);
    CWheelCounter parent;
    auto* chart = new CWheelCounter(&parent);
    // The property alone marks a chart for the hook: both children are of the same class and
    // differ only in this.
    chart->setProperty(CHART_WINDOW_PROPERTY, true);
    auto* other = new CWheelCounter(&parent);
    const auto spin = [](QWidget* target) {
        // An angle delta of 120 is one notch of an ordinary mouse wheel.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    };
    spin(chart);
    spin(other);
    qApp->removeEventFilter(&hook);
    EXPECT_EQ(0, chart->wheels);
    // The parent's single count is the chart's turn; the turn over the other child stayed with
    // that child.
    EXPECT_EQ(1, parent.wheels);
    EXPECT_EQ(1, other->wheels);
}

TEST(KeepsKey, TableOfControls)
{
    QWidget window;
    QLineEdit edit(&window);
    QComboBox combo(&window);
    // A single-line edit field needs Left and Right for its caret and leaves paging to the form.
    // The combo box is the reverse, as vertical keys change its choice, and a plain widget does
    // not keep Down.
    EXPECT_TRUE(CMessageHook::KeepsKey(&edit, Qt::Key_Left));
    EXPECT_TRUE(CMessageHook::KeepsKey(&edit, Qt::Key_Right));
    EXPECT_FALSE(CMessageHook::KeepsKey(&edit, Qt::Key_PageDown));
    EXPECT_TRUE(CMessageHook::KeepsKey(&combo, Qt::Key_PageUp));
    EXPECT_TRUE(CMessageHook::KeepsKey(&combo, Qt::Key_Down));
    EXPECT_FALSE(CMessageHook::KeepsKey(&combo, Qt::Key_Left));
    EXPECT_FALSE(CMessageHook::KeepsKey(&window, Qt::Key_Down));
}

} // namespace
