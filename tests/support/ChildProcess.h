#pragma once
// A child program with pipes to its standard input and output, started with fork() and
// exec. Tests start their peers and outside readers this way, never with QProcess: the
// thread sanitizer follows fork(), not QProcess's vfork-like start, whose child runs in the
// test's own memory and leaves the sanitizer blind to the test thread's locks afterwards.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

class CChildProcess
{
public:
    // Where the child's standard error goes: into the output pipe, to the test's own
    // standard error, or into a pipe of its own (Errors()).
    enum class eErrors { Merged, Inherited, Separate };

    ~CChildProcess();
    bool Start(const QString& program, const QStringList& arguments, eErrors errors = eErrors::Merged);
    bool Write(const QByteArray& bytes);
    // Closes the child's standard input: a filter then ends its output.
    void CloseInput();
    // One line of output without its line end, or an empty text after timeoutMs.
    QString ReadLine(int timeoutMs);
    // Reads output until the text appears or timeoutMs pass; all output read so far.
    bool WaitForText(const QString& text, int timeoutMs);
    QString Output() const { return QString::fromUtf8(m_seen); }
    QByteArray OutputBytes() const { return m_seen; }
    // Standard error read so far (eErrors::Separate).
    QByteArray Errors() const { return m_errors; }
    // Reads what output there is without waiting for more.
    void ReadAvailable();
    // Waits for the end; -1 when it did not end in time (it is then killed) or crashed.
    int WaitForExit(int timeoutMs);
    void Stop();
    pid_t Pid() const { return m_pid; }

private:
    bool ReadMore(int timeoutMs);

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    QByteArray m_buffer; // read but not yet taken as lines
    QByteArray m_seen;   // everything read
    QByteArray m_errors; // standard error, when separate
};
