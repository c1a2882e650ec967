#include "core/platform/MessageBox.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <mutex>
#include <utility>
#include <vector>

// In the category scheme of core/util/LogCategories.h (the platform layer sits below it).
Q_LOGGING_CATEGORY(lcMessageBox, "qv.messagebox", QtWarningMsg)

namespace {

std::mutex g_lock;
MessageBoxPresenter g_presenter;
bool g_cancelled = false;
int g_holds = 0;
std::vector<std::function<void()>> g_held;

bool OnWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The hold's job when one lasts on this thread (true), else false and the caller runs it.
bool Hold(std::function<void()>& job)
{
    if (!OnWindowThread())
        return false;
    std::lock_guard guard(g_lock);
    if (g_holds == 0)
        return false;
    g_held.push_back(std::move(job));
    return true;
}

// Without a window system there is nobody to ask: the safe answer is the box's
// cancelling button, or OK for a box that has only OK.
int DefaultAnswer(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

} // namespace

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard guard(g_lock);
    std::swap(g_presenter, presenter);
    return presenter;
}

bool HasMessageBoxPresenter()
{
    std::lock_guard guard(g_lock);
    return static_cast<bool>(g_presenter);
}

void SetMessageBoxesCancelled(bool cancelled)
{
    std::lock_guard guard(g_lock);
    g_cancelled = cancelled;
}

bool MessageBoxesCancelled()
{
    std::lock_guard guard(g_lock);
    return g_cancelled;
}

CMessageBoxHold::CMessageBoxHold()
{
    std::lock_guard guard(g_lock);
    if (OnWindowThread())
        ++g_holds;
}

CMessageBoxHold::~CMessageBoxHold()
{
    std::vector<std::function<void()>> held;
    {
        std::lock_guard guard(g_lock);
        if (!OnWindowThread() || --g_holds > 0)
            return;
        held.swap(g_held);
    }
    if (held.empty())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [held = std::move(held)] {
        for (const std::function<void()>& job : held)
            job();
    });
}

void RunWhenNotHeld(std::function<void()> job)
{
    if (!Hold(job))
        job();
}

int ShowMessageBoxText(QObject* owner, unsigned type, const QString& text)
{
    if ((type & MB_TYPEMASK) == MB_OK) {
        std::function<void()> later = [owner = QPointer<QObject>(owner), type, text] {
            ShowMessageBoxText(owner.data(), type, text);
        };
        if (Hold(later))
            return IDOK;
    }
    // Which box the program waits in, with QT_LOGGING_RULES="qv.messagebox.debug=true".
    qCDebug(lcMessageBox).noquote() << "box:" << text;
    MessageBoxPresenter presenter;
    {
        std::lock_guard guard(g_lock);
        if (g_cancelled) {
            qCWarning(lcMessageBox).noquote() << text;
            return IDCANCEL;
        }
        presenter = g_presenter;
    }
    if (!presenter) {
        qCWarning(lcMessageBox).noquote() << text;
        return DefaultAnswer(type);
    }
    return presenter(owner, type, text);
}
