/*
 * Checks that events posted by a worker thread through a handle reach a QObject once its event
 * loop runs, and that posting reports failure when the target is gone. The worker holds the
 * handle, not a pointer to the receiver.
 */
#include "core/platform/AppEvent.h"
#include "core/platform/PostTarget.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

class Receiver : public QObject
{
public:
    int received = 0;
    std::uintptr_t lastW = 0;
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) == WM_APP_MODBUS_DONE) {
            ++received;
            lastW = static_cast<CAppEvent*>(e)->wParam();
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(PostTargetTest, WorkersReachLiveReceiversOnly)
{
    auto receiver = std::make_unique<Receiver>();
    auto target = std::make_unique<CPostTarget>(receiver.get());
    const PostHandle handle = target->handle();

    std::thread worker([handle] {
        for (int i = 0; i < 10; ++i)
            CPostTarget::Post(handle, new CAppEvent(WM_APP_MODBUS_DONE, 7, 0));
    });
    worker.join();
    // The join comes first, so all ten posts are made before the loop delivers them on this
    // thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(10, receiver->received);
    EXPECT_EQ(7u, receiver->lastW);

    // The receiver is still alive here; destroying the target alone makes its handle invalid.
    target.reset();
    EXPECT_FALSE(CPostTarget::Post(handle, new CAppEvent(WM_APP_MODBUS_DONE)));
    EXPECT_FALSE(CPostTarget::Post(0, new CAppEvent(WM_APP_MODBUS_DONE)));
}
