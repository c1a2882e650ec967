#include "gui/ui/dialogs/SharedLockWait.h"

#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/SharedFile.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/SharedSavesTextIds.h"
#include "gui/ui/dialogs/ApplicationName.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// How often the wait looks whether the other program's save has let go of the lock, which it
// holds for milliseconds.
constexpr int LOCK_POLL_MS = 50;
// A wait this short passes under the busy cursor alone.
constexpr int WINDOW_AFTER_MS = 500;
// While the program ends on a quit signal, a save waits no longer than this for the other
// program's, which holds the lock for milliseconds: one that holds it longer is stuck, and
// the program ends within a few seconds all the same.
constexpr int QUIT_WAIT_MS = 2000;
// The window's text wraps at this width.
constexpr int TEXT_WIDTH_PX = 360;

// One wait for the lock: the event loop runs while it looks for the lock at intervals.
class CLockWait
{
public:
    CLockWait(const SharedLockAttempt& attempt, int timeoutMs) : m_attempt(attempt), m_timeoutMs(timeoutMs)
    {
        m_waited.start();
    }

    // Runs the event loop with the flags until the wait is over or stopped, or until it has
    // lasted untilMs. Whether it is over or stopped.
    bool RunUntil(qint64 untilMs, QEventLoop::ProcessEventsFlags flags)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop, untilMs] {
            // A quit signal that came during the wait ends it soon, window or not.
            if (MessageBoxesCancelled() && m_waited.elapsed() >= QUIT_WAIT_MS)
                Stop();
            if (Look() || m_waited.elapsed() >= untilMs)
                loop.quit();
        });
        poll.start(LOCK_POLL_MS);
        m_loop = &loop;
        if (!Look())
            loop.exec(flags);
        m_loop = nullptr;
        return Look();
    }

    // The user ends the wait.
    void Stop()
    {
        m_stopped = true;
        if (m_loop)
            m_loop->quit();
    }

    // The rest of the wait on this thread without its event loop, which no longer runs once
    // the application is ending: while it ends on a quit signal, only up to its bound.
    void Finish()
    {
        const qint64 until = MessageBoxesCancelled() ? std::min<qint64>(QUIT_WAIT_MS, m_timeoutMs) : m_timeoutMs;
        if (!Look())
            m_attempt(static_cast<int>(std::max<qint64>(0, until - m_waited.elapsed())));
    }

private:
    // Whether the wait is over (the lock taken, or given up on) or stopped.
    bool Look()
    {
        if (!m_over && !m_stopped)
            m_over = m_attempt(0) || m_waited.elapsed() >= m_timeoutMs;
        return m_over || m_stopped;
    }

    const SharedLockAttempt& m_attempt;
    const int m_timeoutMs;
    QElapsedTimer m_waited;
    QEventLoop* m_loop = nullptr;
    bool m_over = false;
    bool m_stopped = false;
};

bool OnWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void WaitKeepingWindows(const QString& path, const SharedLockAttempt& attempt, int timeoutMs)
{
    if (!OnWindowThread()) {
        attempt(timeoutMs);
        return;
    }
    CLockWait wait(attempt, timeoutMs);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Clicks and keys wait until the window shows: none reaches a window of this program
    // while it is in the middle of a save.
    const bool over = wait.RunUntil(WINDOW_AFTER_MS, QEventLoop::ExcludeUserInputEvents);
    // While the program ends on a quit signal, nobody is asked, and the wait is short.
    if (!over && MessageBoxesCancelled()) {
        wait.RunUntil(std::min(QUIT_WAIT_MS, timeoutMs), QEventLoop::ExcludeUserInputEvents);
    } else if (!over) {
        QWidget* owner = QApplication::activeModalWidget();
        QPointer<CDlgSharedLockWait> window = new CDlgSharedLockWait(owner ? owner : QApplication::activeWindow(), path);
        // The whole program waits for its save: no other window of it starts another meanwhile.
        window->setWindowModality(Qt::ApplicationModal);
        QObject::connect(window, &QDialog::rejected, [&wait] { wait.Stop(); });
        QObject::connect(window, &QObject::destroyed, [&wait] { wait.Stop(); });
        window->show();
        wait.RunUntil(timeoutMs, QEventLoop::AllEvents);
        if (window) {
            window->disconnect();
            delete window;
        }
    }
    wait.Finish();
    QApplication::restoreOverrideCursor();
}

} // namespace

CDlgSharedLockWait::CDlgSharedLockWait(QWidget* owner, const QString& path)
    : CDlgBase(0, owner), m_text(new QLabel(this)), m_cancel(new QPushButton(this))
{
    setWindowTitle(ApplicationNameText());
    m_text->setText(Sprintf(LoadLangString(IDS_SHARED_SAVE_WAITING), path));
    m_text->setWordWrap(true);
    m_text->setFixedWidth(TEXT_WIDTH_PX);
    m_cancel->setText(LoadLangString(IDS_CANCEL));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgSharedLockWait::reject);
}

bool CDlgSharedLockWait::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    SkinButtons();
    return true;
}

QString CDlgSharedLockWait::GetText() const
{
    return m_text->text();
}

void InstallSharedLockWait()
{
    SetSharedLockWaiter(WaitKeepingWindows);
}
