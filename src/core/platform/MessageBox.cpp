#include "core/platform/MessageBox.h"

#include <QLoggingCategory>
#include <mutex>

// In the category scheme of core/util/LogCategories.h (the platform layer sits below it).
Q_LOGGING_CATEGORY(lcMessageBox, "qv.messagebox", QtWarningMsg)

namespace {

std::mutex g_lock;
MessageBoxPresenter g_presenter;
bool g_cancelled = false;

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

int ShowMessageBoxText(QObject* owner, unsigned type, const QString& text)
{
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
