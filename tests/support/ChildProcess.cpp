#include "ChildProcess.h"

#include <QElapsedTimer>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

CChildProcess::~CChildProcess()
{
    Stop();
}

bool CChildProcess::Start(const QString& program, const QStringList& arguments, eErrors errors)
{
    int in[2], out[2], err[2] = {-1, -1};
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    if (errors == eErrors::Separate && pipe2(err, O_CLOEXEC) != 0) {
        for (const int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        return false;
    }
    std::vector<QByteArray> args{program.toLocal8Bit()};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        // A test that crashes takes its peers along, instead of leaving them to hold the test
        // runner's output open. (The signal follows the starting thread: tests start peers
        // from their main thread.)
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        if (errors == eErrors::Merged)
            dup2(out[1], STDERR_FILENO);
        else if (errors == eErrors::Separate)
            dup2(err[1], STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (err[1] >= 0)
        close(err[1]);
    m_in = in[1];
    m_out = out[0];
    m_err = err[0];
    if (m_pid < 0) {
        Stop();
        return false;
    }
    return true;
}

bool CChildProcess::Write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(m_in, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void CChildProcess::CloseInput()
{
    if (m_in >= 0)
        close(m_in);
    m_in = -1;
}

bool CChildProcess::ReadMore(int timeoutMs)
{
    pollfd p[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
    if ((m_out < 0 && m_err < 0) || poll(p, 2, timeoutMs) <= 0)
        return false;
    char chunk[4096];
    bool read = false;
    if (p[1].revents) {
        const ssize_t n = ::read(m_err, chunk, sizeof chunk);
        if (n > 0) {
            m_errors.append(chunk, n);
            read = true;
        } else {
            close(m_err);
            m_err = -1;
        }
    }
    if (p[0].revents) {
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n > 0) {
            m_buffer.append(chunk, n);
            m_seen.append(chunk, n);
            read = true;
        }
    }
    return read;
}

void CChildProcess::ReadAvailable()
{
    while (ReadMore(0)) {
    }
}

QString CChildProcess::ReadLine(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_buffer.contains('\n')) {
        const int left = timeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0 || !ReadMore(left))
            return {};
    }
    const qsizetype end = m_buffer.indexOf('\n');
    const QString line = QString::fromUtf8(m_buffer.left(end)).trimmed();
    m_buffer.remove(0, end + 1);
    return line;
}

bool CChildProcess::WaitForText(const QString& text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!Output().contains(text)) {
        const int left = timeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0 || !ReadMore(left))
            return false;
    }
    return true;
}

int CChildProcess::WaitForExit(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    QElapsedTimer timer;
    timer.start();
    while (true) {
        // Keep the pipe drained so the child never blocks on a full pipe.
        ReadMore(10);
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            while (ReadMore(0)) {
            }
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (timer.elapsed() > timeoutMs) {
            Stop();
            return -1;
        }
    }
}

void CChildProcess::Stop()
{
    CloseInput(); // a peer that reads its input ends here
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        QElapsedTimer timer;
        timer.start();
        while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (timer.elapsed() > 3000) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            usleep(5000);
        }
        m_pid = -1;
    }
    for (int* fd : {&m_out, &m_err}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}
