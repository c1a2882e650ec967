// Boxes that come up while a window is built wait for the event loop.
#include "core/platform/MessageBox.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <thread>

namespace {

class MessageBoxHoldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetMessageBoxPresenter([this](QObject*, unsigned type, const QString& text) {
            shown << text;
            return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        });
    }
    void TearDown() override { SetMessageBoxPresenter(m_previous); }

    QStringList shown;
    MessageBoxPresenter m_previous;
};

TEST_F(MessageBoxHoldTest, OkBoxesWaitForTheLoopInOrderAndQuestionsAreAskedAtOnce)
{
    QStringList order;
    {
        const CMessageBoxHold outer;
        EXPECT_EQ(ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", QStringLiteral("first")), IDOK);
        {
            const CMessageBoxHold inner;
            RunWhenNotHeld([&order] { order << "report"; });
            EXPECT_EQ(ShowMessageBox(MB_OK, u"%s", QStringLiteral("second")), IDOK);
        }
        // A question needs its answer now.
        EXPECT_EQ(ShowMessageBox(MB_YESNO, u"%s", QStringLiteral("question")), IDYES);
        EXPECT_EQ(shown, QStringList{"question"});
        EXPECT_TRUE(order.isEmpty());
    }
    // Only the loop shows what waited, not the end of the hold.
    EXPECT_EQ(shown, QStringList{"question"});
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList({"question", "first", "second"}));
    EXPECT_EQ(order, QStringList{"report"});

    // Without a hold, and from another thread during one, boxes are shown at once.
    ShowMessageBox(MB_OK, u"%s", QStringLiteral("now"));
    RunWhenNotHeld([&order] { order << "at once"; });
    const CMessageBoxHold hold;
    std::thread([] { ShowMessageBox(MB_OK, u"%s", QStringLiteral("worker")); }).join();
    EXPECT_EQ(shown, QStringList({"question", "first", "second", "now", "worker"}));
    EXPECT_EQ(order, QStringList({"report", "at once"}));
}

} // namespace
