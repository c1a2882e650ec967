#pragma once
// The program's message box as the core sees it. The window that shows it is installed by
// the user interface; tests install a responder that answers instead of a person.
#include "core/platform/Format.h"

#include <QString>
#include <functional>

class QObject;

// Box types (buttons, icon, default button) and answers, with the classic values.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                   MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
                   MB_ICONWARNING = 0x30, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40,
                   MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// Shows one box and returns the id of the button that closed it.
using MessageBoxPresenter = std::function<int(QObject* owner, unsigned type, const QString& text)>;

// The user interface installs the real window; a test installs its responder.
// Returns the presenter that was installed before.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

int ShowMessageBoxText(QObject* owner, unsigned type, const QString& text);
// Whether a window (or a test) shows the boxes; without one they go to the log.
bool HasMessageBoxPresenter();

// While the program ends on a quit signal nobody is asked: every box is answered at once
// with IDCANCEL, as a box closed by its cancelling button, and its text goes to the log.
void SetMessageBoxesCancelled(bool cancelled);
bool MessageBoxesCancelled();

// Held while a window is built: a box's event loop would hand the half-built window its
// events (a quit among them, which deletes it). On the user-interface thread, a box with
// only OK that comes up meanwhile is answered OK and shown from the event loop once the
// outermost hold has ended; boxes that ask are shown at once.
class CMessageBoxHold
{
public:
    CMessageBoxHold();
    ~CMessageBoxHold();
    CMessageBoxHold(const CMessageBoxHold&) = delete;
    CMessageBoxHold& operator=(const CMessageBoxHold&) = delete;
};

// Runs the job at once, or, while a hold lasts, from the event loop after it has ended, in
// the order the jobs came. For windows of their own that would run a loop (a report).
void RunWhenNotHeld(std::function<void()> job);

template <typename... Args>
int ShowMessageBox(unsigned type, QStringView format, const Args&... args)
{
    return ShowMessageBoxText(nullptr, type, Sprintf(format, args...));
}

template <typename... Args>
int ShowMessageBoxFor(QObject* owner, unsigned type, QStringView format, const Args&... args)
{
    return ShowMessageBoxText(owner, type, Sprintf(format, args...));
}
