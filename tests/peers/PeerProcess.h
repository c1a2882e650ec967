#pragma once
// Peers for Modbus tests: the simulator, socat pseudo-terminal pairs and outside programs,
// each started on free resources and stopped by its destructor, with time limits.
#include "support/ChildProcess.h"
#include "support/TestWait.h"

#include <QString>
#include <QStringList>

// A TCP port that was free a moment ago (bound to port 0 and let go).
int FreeTcpPort();
// Whether a program can be found on PATH (or is an existing file).
bool HaveProgram(const QString& program);
// Whether /usr/bin/python3 can import the module.
bool HavePythonModule(const QString& module);

// Skips the test when a peer it needs is missing, or fails it where the run requires every
// peer: the CI run sets QV_REQUIRE_PEERS, so a missing peer cannot pass for a passed test.
#define QV_REQUIRE_PEER(available, what)                                         \
    do {                                                                         \
        if (!(available)) {                                                      \
            if (qEnvironmentVariableIsSet("QV_REQUIRE_PEERS"))                   \
                FAIL() << (what) << " is missing, and this run requires it";     \
            GTEST_SKIP() << (what) << " is not installed";                      \
        }                                                                        \
    } while (false)

class CSimPeer
{
public:
    ~CSimPeer();
    // Starts usm-sim (with its stand-alone map unless the arguments give --map); false when
    // it does not report ready.
    bool Start(const QStringList& arguments);
    bool StartTcp() { return Start({QStringLiteral("--tcp"), QStringLiteral("0")}); }
    bool StartRtu(const QString& device) { return Start({QStringLiteral("--rtu"), device}); }
    int Port() const { return m_port; }
    pid_t Pid() const { return m_process.Pid(); }
    // Sends one control command and returns its answer line.
    QString Command(const QString& line);

private:
    CChildProcess m_process;
    int m_port = 0;
};

// Two connected pseudo-terminals from socat.
class CPtyPair
{
public:
    ~CPtyPair();
    // With reportTransfers socat reports every transfer; only for tests of a few exchanges,
    // as its reports fill their pipe unless BytesToSecond() reads them.
    bool Start(bool reportTransfers = false);
    // Ends socat: both pseudo-terminals lose their other end.
    void Stop() { m_process.Stop(); }
    QString First() const { return m_first; }
    QString Second() const { return m_second; }
    // The bytes socat has passed from the first pseudo-terminal to the second so far: once
    // counted they wait in the second's input (transfers reported only).
    qint64 BytesToSecond();

private:
    CChildProcess m_process;
    QString m_first, m_second;
    QString m_fromFirst;    // socat's report of a transfer from the first to the second
};

// A long-running outside peer (a server); killed by the destructor.
class CPeerProcess
{
public:
    ~CPeerProcess();
    bool Start(const QString& program, const QStringList& arguments);
    // Waits until the peer's output holds the text.
    bool WaitForOutput(const QString& text, int timeoutMs = TEST_WAIT_MS);
    QString Output() const { return m_process.Output(); }

private:
    CChildProcess m_process;
};
