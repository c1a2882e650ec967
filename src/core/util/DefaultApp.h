#pragma once
// A file or web address handed to the desktop's opener (xdg-open), which starts the
// program the desktop associates with it. Only the opener's exit status tells whether
// that worked: it starts, then may find no program for the file (3) or see the program
// fail (4). It runs beside the event loop, also as long as the program it started (on a
// desktop without a launcher service it waits for the viewer to close), so the window
// goes on meanwhile; notOpened is called on this thread once the opener could not start
// or ended with a failure, and never when the program ends first.
#include <QUrl>
#include <functional>

enum class EOpenFailure {
    NoProgram,     // no opener, or the opener knows no program for it
    ProgramFailed, // the opener or the program it started failed
};
using NotOpened = std::function<void(EOpenFailure why)>;

void OpenWithDefaultApp(const QUrl& url, NotOpened notOpened);
// A text with "://" is taken as a URL, any other as a file path.
void OpenWithDefaultApp(const QString& pathOrUrl, NotOpened notOpened);

// For tests: a catcher answers in the opener's place whether it opened the address, and
// no opener runs. Returns the catcher installed before; none lets the opener run.
using UrlCatcher = std::function<bool(const QUrl& url)>;
UrlCatcher SetUrlCatcher(UrlCatcher catcher);
