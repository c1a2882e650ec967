#include "PeerProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>

namespace {

void Finish(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.closeWriteChannel();
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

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

CSimPeer::~CSimPeer()
{
    if (m_process)
        Finish(*m_process);
}

QString CSimPeer::ReadLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process->canReadLine()) {
        if (deadline.hasExpired() || !m_process->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return {};
    }
    return QString::fromUtf8(m_process->readLine()).trimmed();
}

bool CSimPeer::Start(const QStringList& arguments)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(USM_SIM_PATH), QStringList{QStringLiteral("--map"), QStringLiteral(USM_SIM_MAP)} + arguments);
    if (!m_process->waitForStarted(5000))
        return false;
    while (true) {
        const QString line = ReadLine(5000);
        if (line.isEmpty())
            return false;
        if (line.startsWith(QLatin1String("tcp ")))
            m_port = line.mid(4).toInt();
        if (line == QLatin1String("ready"))
            return true;
    }
}

QString CSimPeer::Command(const QString& line)
{
    m_process->write((line + QLatin1Char('\n')).toUtf8());
    m_process->waitForBytesWritten(2000);
    return ReadLine(5000);
}

CPtyPair::~CPtyPair()
{
    if (m_process)
        Finish(*m_process);
}

bool CPtyPair::Start()
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                               QStringLiteral("pty,raw,echo=0"), QStringLiteral("pty,raw,echo=0")});
    if (!m_process->waitForStarted(5000))
        return false;
    static const QRegularExpression pty(QStringLiteral("PTY is (\\S+)"));
    QString output;
    QDeadlineTimer deadline(5000);
    while (!output.contains(QLatin1String("starting data transfer loop"))) {
        if (deadline.hasExpired() || !m_process->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
        output += QString::fromUtf8(m_process->readAll());
    }
    auto it = pty.globalMatch(output);
    QStringList names;
    while (it.hasNext())
        names << it.next().captured(1);
    if (names.size() != 2)
        return false;
    m_first = names[0];
    m_second = names[1];
    return true;
}

sRunResult RunProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    sRunResult result;
    if (!process.waitForStarted(5000))
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        Finish(process);
        result.output = QString::fromUtf8(process.readAll()) + QStringLiteral("\n(time limit)");
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

CPeerProcess::~CPeerProcess()
{
    if (m_process)
        Finish(*m_process);
}

bool CPeerProcess::Start(const QString& program, const QStringList& arguments)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(program, arguments);
    return m_process->waitForStarted(5000);
}

bool CPeerProcess::WaitForOutput(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_output.contains(text)) {
        if (deadline.hasExpired() || m_process->state() == QProcess::NotRunning)
            return false;
        m_process->waitForReadyRead(static_cast<int>(std::min<qint64>(200, deadline.remainingTime())));
        m_output += QString::fromUtf8(m_process->readAll());
    }
    return true;
}
