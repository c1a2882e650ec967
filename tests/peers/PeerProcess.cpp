/*
 * Starts the helper processes of the tests and turns their text output into what a test needs to
 * connect. Each class wraps one child process, and its Start() returns only once the process has
 * been launched or, for the simulator and socat, once its output shows it is up. The port of the
 * simulator and the device names of socat exist only after that, so the getters mean something
 * only when Start() returned true. Failure is told by false or an empty string.
 */
#include "PeerProcess.h"
#include "support/ToolRun.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>

namespace {

// How long a peer may take to start or to answer a command on a busy machine.
constexpr int PEER_WAIT_MS = TEST_WAIT_MS;

} // namespace

// The socket closes on return, so the port is only likely to be free: hand it to the server
// without delay.
int FreeTcpPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

bool HaveProgram(const QString& program)
{
    return QFileInfo(program).isExecutable() || !QStandardPaths::findExecutable(program).isEmpty();
}

bool HavePythonModule(const QString& module)
{
    if (!HaveProgram(QStringLiteral("/usr/bin/python3")))
        return false;
    return RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ") + module}).exitCode == 0;
}

CSimPeer::~CSimPeer() = default;

bool CSimPeer::Start(const QStringList& arguments)
{
    // The stand-alone map unless the arguments name another.
    QStringList all = arguments;
    if (!all.contains(QLatin1String("--map")))
        all = QStringList{QStringLiteral("--map"), QStringLiteral(USM_SIM_MAP)} + all;
    if (!m_process.Start(QStringLiteral(USM_SIM_PATH), all, CChildProcess::eErrors::Inherited))
        return false;
    // The time limit holds for each line, not for the whole start. An empty line ends the start as
    // failed.
    while (true) {
        const QString line = m_process.ReadLine(PEER_WAIT_MS);
        if (line.isEmpty())
            return false;
        // "tcp 40123" sets the port to 40123. Over RTU no such line is needed and the port stays
        // 0.
        if (line.startsWith(QLatin1String("tcp ")))
            m_port = line.mid(4).toInt();
        if (line == QLatin1String("ready"))
            return true;
    }
}

QString CSimPeer::Command(const QString& line)
{
    if (!m_process.Write((line + QLatin1Char('\n')).toUtf8()))
        return {};
    return m_process.ReadLine(PEER_WAIT_MS);
}

CPtyPair::~CPtyPair() = default;

bool CPtyPair::Start(bool reportTransfers)
{
    // Two -d make socat print the notices with the device names, the third adds a line for each
    // transfer.
    QStringList arguments{QStringLiteral("-d"), QStringLiteral("-d")};
    if (reportTransfers)
        arguments << QStringLiteral("-d");
    arguments << QStringLiteral("pty,raw,echo=0") << QStringLiteral("pty,raw,echo=0");
    if (!m_process.Start(QStringLiteral("socat"), arguments))
        return false;
    if (!m_process.WaitForText(QStringLiteral("starting data transfer loop"), PEER_WAIT_MS))
        return false;
    static const QRegularExpression pty(QStringLiteral("PTY is (\\S+)"));
    auto it = pty.globalMatch(m_process.Output());
    QStringList names;
    while (it.hasNext())
        names << it.next().captured(1);
    if (names.size() != 2)
        return false;
    m_first = names[0];
    m_second = names[1];
    // "FDs [5,5] and [7,7]" gives 5 and 7, kept as " bytes from 5 to 7" to tell the directions
    // apart.
    static const QRegularExpression loop(QStringLiteral("transfer loop with FDs \\[(\\d+),\\d+\\] and \\[(\\d+),\\d+\\]"));
    const QRegularExpressionMatch fds = loop.match(m_process.Output());
    if (!fds.hasMatch())
        return false;
    m_fromFirst = QStringLiteral(" bytes from %1 to %2").arg(fds.captured(1), fds.captured(2));
    return true;
}

qint64 CPtyPair::BytesToSecond()
{
    m_process.ReadAvailable();
    static const QRegularExpression transfer(QStringLiteral("transferred (\\d+)( bytes from \\d+ to \\d+)"));
    // Counted afresh from the whole output at each call, so calling again adds nothing twice.
    qint64 total = 0;
    auto it = transfer.globalMatch(m_process.Output());
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) == m_fromFirst)
            total += m.captured(1).toLongLong();
    }
    return total;
}

CPeerProcess::~CPeerProcess() = default;

bool CPeerProcess::Start(const QString& program, const QStringList& arguments)
{
    return m_process.Start(program, arguments);
}

bool CPeerProcess::WaitForOutput(const QString& text, int timeoutMs)
{
    return m_process.WaitForText(text, timeoutMs);
}
