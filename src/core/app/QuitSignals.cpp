#include "core/app/QuitSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT};
// The write end for the handler; one set of handlers per process.
volatile sig_atomic_t g_writeEnd = -1;

void QuitSignalHandler(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

CQuitSignals::CQuitSignals(QObject* parent) : QObject(parent)
{
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CQuitSignals::OnReadable);
    struct sigaction action{};
    action.sa_handler = QuitSignalHandler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i)
        sigaction(QUIT_SIGNALS[i], &action, &m_previous[i]);
}

CQuitSignals::~CQuitSignals()
{
    if (m_pipe[0] < 0)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(QUIT_SIGNALS[i], &m_previous[i], nullptr);
    g_writeEnd = -1;
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void CQuitSignals::OnReadable()
{
    char byte = 0;
    while (read(m_pipe[0], &byte, 1) == 1)
        emit QuitRequested(byte);
}
