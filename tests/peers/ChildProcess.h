#pragma once
// A child program with pipes to its standard input and output, started with fork() and
// exec: the thread sanitizer follows fork(), not the vfork-like start of QProcess, and
// loses track of locking in the test process after one.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

class CChildProcess
{
public:
    ~CChildProcess();
    // Starts the program; standard error goes to the output pipe when merge is set.
    bool Start(const QString& program, const QStringList& arguments, bool mergeErrors = true);
    bool Write(const QByteArray& bytes);
    // One line of output without its line end, or an empty text after timeoutMs.
    QString ReadLine(int timeoutMs);
    // Reads output until the text appears or timeoutMs pass; all output read so far.
    bool WaitForText(const QString& text, int timeoutMs);
    QString Output() const { return QString::fromUtf8(m_seen); }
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
    QByteArray m_buffer; // read but not yet taken as lines
    QByteArray m_seen;   // everything read
};
