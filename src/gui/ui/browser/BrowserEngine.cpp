#include "gui/ui/browser/BrowserEngine.h"

#include "core/util/LogCategories.h"
#include "gui/ui/browser/Browser.h"

#include <QOpenGLContext>
#include <cerrno>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

bool UserNamespacesAvailable()
{
    // Tried in a child of its own: a process with threads may not make one itself, and
    // the child takes whatever the system's settings and its security modules allow.
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
        _exit(unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PrepareBrowserEngine(const QList<QByteArray>& schemes)
{
    static bool flagsChosen = false;
    if (!flagsChosen) {
        flagsChosen = true;
        QByteArray flags;
        // Without OpenGL (a display without it, the window-less platform) the engine draws
        // without the GPU; told so, it does not look for it.
        const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        if (!shared || !shared->isValid())
            flags += "--disable-gpu ";
        const bool root = geteuid() == 0;
        if (root || !UserNamespacesAvailable()) {
            flags += "--no-sandbox ";
            qCWarning(lcBrowser).noquote() << (root ? "running as root" : "the system offers no user namespaces")
                                           << "- the browser engine runs without its sandbox";
        }
        // The engine's own variable, set for the engine alone: the program reads none.
        if (!flags.isEmpty())
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    }
    RegisterBrowserSchemes(schemes);
}
