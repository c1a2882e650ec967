// Program messages that reach an owner window go on to the dialog over it while the dialog
// lives, with their parameters; a dialog gone or no owner ends it without harm.
#include "gui/ui/widgets/AppMessage.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct sHeard
{
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

class Listening : public QDialog
{
public:
    using QDialog::QDialog;
    std::vector<sHeard> heard;

protected:
    bool event(QEvent* e) override
    {
        if (const unsigned message = CAppEvent::MessageOf(e)) {
            const auto* app = static_cast<const CAppEvent*>(e);
            heard.push_back({message, app->wParam(), app->lParam()});
            return true;
        }
        return QDialog::event(e);
    }
};

TEST(AppMessageTest, TheOwnersMessagesReachTheDialogUntilItIsGone)
{
    QWidget owner;
    auto* dialog = new Listening(&owner);
    ForwardAppMessages(&owner, dialog);
    SendAppMessage(&owner, WM_APP_METER_VERSION_CHANGED, 7, -3);
    ASSERT_EQ(dialog->heard.size(), 1u);
    EXPECT_EQ(dialog->heard[0].message, WM_APP_METER_VERSION_CHANGED);
    EXPECT_EQ(dialog->heard[0].wParam, 7u);
    EXPECT_EQ(dialog->heard[0].lParam, -3);
    // Other events of the owner are not program messages.
    QEvent other(QEvent::User);
    QCoreApplication::sendEvent(&owner, &other);
    EXPECT_EQ(dialog->heard.size(), 1u);

    delete dialog;
    SendAppMessage(&owner, WM_APP_METER_VERSION_CHANGED, 7, 0);

    Listening alone;
    ForwardAppMessages(nullptr, &alone);
    EXPECT_TRUE(alone.heard.empty());
}

} // namespace
