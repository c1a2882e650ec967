/*
 * Turns text lines on standard input into changes of the simulated meter, or questions about it,
 * and prints an answer for each. The notifier calls OnInput when input waits; it gathers bytes in
 * m_pending, cuts out complete lines and hands them to Execute. Execute writes faults straight
 * into the slave, follows changes to a unit's state with ApplyState, and passes connection
 * commands to the server.
 */
#include "SimControl.h"
#include "SimServer.h"
#include "SimSlave.h"

#include <set>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <cstdio>
#include <unistd.h>

// The slave and the server are held by reference and must outlive this object; the notifier is its
// child and is deleted with it.
CSimControl::CSimControl(CSimSlave& slave, CSimServer& server)
    : m_slave(slave), m_server(server), m_notifier(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &CSimControl::OnInput);
}

void CSimControl::OnInput()
{
    char chunk[1024];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    // Zero means end of input, a negative value a failed read. A descriptor at its end stays
    // readable, so an enabled notifier would fire without pause.
    if (n <= 0) {
        // Without a control input (started from a script or with < /dev/null) it goes on serving.
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(chunk, static_cast<int>(n));
    int end;
    // A read may bring several commands or only part of one: after "count\nge" the first is
    // answered and "ge" waits for its rest.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        // Execute takes the first word unchecked, so a blank line must not reach it.
        if (line.isEmpty())
            continue;
        std::printf("%s\n", qPrintable(Execute(line)));
        // Output into a pipe is buffered in blocks; without the flush a waiting test would not see
        // its answer.
        std::fflush(stdout);
    }
}

void CSimControl::SetAlarm(bool on, int unit)
{
    // Only units the slave has are touched, so an unknown number changes nothing.
    for (const int u : m_slave.Units()) {
        if (unit == 0 || u == unit)
            m_slave.State().Unit(u).alarm = on;
    }
    m_slave.ApplyState();
}

// The argument count is part of nearly every condition, so a known command with the wrong number
// of words falls through to "error". Numbers read by a plain toInt become 0 when they are not
// numeric.
QString CSimControl::Execute(const QString& line)
{
    const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString& cmd = f[0];
    // For the plain fault switches any word other than "on" means off; alarm and lowflow check
    // their words themselves.
    const bool on = f.size() > 1 && f[1] == QLatin1String("on");
    // Being a reference, this lets "clear" reset all faults in one assignment; the reply time lies
    // outside the struct and survives it.
    sSimFaults& faults = m_slave.faults;
    if (cmd == QLatin1String("delay") && f.size() == 2)
        faults.delayMs = f[1].toInt();
    else if (cmd == QLatin1String("reply") && f.size() == 2 && f[1].toInt() >= 0)
        m_slave.replyMs = f[1].toInt();
    else if (cmd == QLatin1String("noreply") && f.size() == 2)
        faults.noReply = on;
    else if (cmd == QLatin1String("badcrc") && f.size() == 2)
        faults.badCrc = on;
    else if (cmd == QLatin1String("exception") && f.size() == 2)
        faults.exception = f[1].toInt();
    else if (cmd == QLatin1String("partial") && f.size() == 2)
        faults.partial = on;
    else if (cmd == QLatin1String("echo") && f.size() == 2)
        faults.echo = on;
    else if (cmd == QLatin1String("wrongunit") && f.size() == 2)
        faults.wrongUnit = on;
    else if (cmd == QLatin1String("trailing") && f.size() == 2)
        faults.trailing = on;
    else if (cmd == QLatin1String("failfile") && (f.size() == 2 || f.size() == 3)) {
        faults.failFileAt = f[1].toInt();
        // Without a code the default comes from a fresh struct, so a code given earlier does not
        // linger.
        faults.failFileCode = f.size() == 3 ? f[2].toInt() : sSimFaults().failFileCode;
    } else if (cmd == QLatin1String("stale") && f.size() == 2)
        faults.staleAt = f[1].toInt();
    else if (cmd == QLatin1String("filecount"))
        return QStringLiteral("count %1").arg(m_slave.fileRequests);
    else if (cmd == QLatin1String("archive") && f.size() == 2 && m_slave.Logbooks())
        return QStringLiteral("records %1").arg(m_slave.Logbooks()->RecordCount(f[1].toInt()));
    else if (cmd == QLatin1String("logtime") && f.size() == 2 && m_slave.Logbooks()) {
        bool ok = false;
        const std::uint32_t newest = f[1].toUInt(&ok);
        if (!ok)
            return QStringLiteral("error");
        // This rebuilds the archives too, so records deleted before come back.
        m_slave.Logbooks()->SetNewestTime(newest);
    }
    else if (cmd == QLatin1String("clear"))
        faults = sSimFaults();
    else if (cmd == QLatin1String("drop"))
        m_server.DropClients();
    else if (cmd == QLatin1String("close"))
        m_server.CloseTcp();
    else if (cmd == QLatin1String("open"))
        return m_server.ListenTcp(m_server.Port()) < 0 ? QStringLiteral("error") : QStringLiteral("ok");
    else if (cmd == QLatin1String("set") && f.size() == 4)
        m_slave.Set(f[1].toInt(), f[2].toInt(), static_cast<std::uint16_t>(f[3].toInt()));
    else if (cmd == QLatin1String("get") && f.size() == 3)
        return QStringLiteral("value %1").arg(m_slave.Get(f[1].toInt(), f[2].toInt()));
    else if (cmd == QLatin1String("count"))
        return QStringLiteral("count %1").arg(m_slave.requests);
    else if (cmd == QLatin1String("writes"))
        return QStringLiteral("writes %1").arg(m_slave.writesMultiple);
    else if (cmd == QLatin1String("alarm") && (f.size() == 2 || f.size() == 3) && (on || f[1] == QLatin1String("off")))
        SetAlarm(on, f.size() == 3 ? f[2].toInt() : 0);
    else if (cmd == QLatin1String("error") && f.size() == 4 && f[2].toInt() >= 0 && f[2].toInt() < SIM_ERROR_CODES) {
        // In a set, raising an error twice or clearing one that is not there does no harm.
        std::set<int>& errors = m_slave.State().Unit(f[1].toInt()).errors;
        if (f[3] == QLatin1String("on"))
            errors.insert(f[2].toInt());
        else
            errors.erase(f[2].toInt());
        m_slave.ApplyState();
    } else if (cmd == QLatin1String("aga10") && f.size() == 4 && f[2] == QLatin1String("status")) {
        bool ok = false;
        const unsigned bits = f[3].toUInt(&ok, 0); // decimal, or hexadecimal with "0x"
        // A larger number would lose its high bits in the cast: 0x10000 would become 0.
        if (!ok || bits > 0xFFFF)
            return QStringLiteral("error");
        m_slave.State().Unit(f[1].toInt()).aga10Status = static_cast<std::uint16_t>(bits);
        m_slave.ApplyState();
    } else if (cmd == QLatin1String("calswitch") && f.size() == 3
               && (f[2] == QLatin1String("open") || f[2] == QLatin1String("closed"))) {
        m_slave.State().Unit(f[1].toInt()).calSwitchOpen = f[2] == QLatin1String("open");
        m_slave.ApplyState();
    } else if (cmd == QLatin1String("serial") && f.size() == 3) {
        m_slave.State().Unit(f[1].toInt()).serial = f[2].toUInt();
        m_slave.ApplyState();
    } else if (cmd == QLatin1String("lowflow") && f.size() == 2 && (on || f[1] == QLatin1String("off") || f[1] == QLatin1String("auto"))) {
        m_slave.State().lowFlow = on ? ESimLowFlow::Always
                                : f[1] == QLatin1String("off") ? ESimLowFlow::Never : ESimLowFlow::Cycle;
    } else if (cmd == QLatin1String("quit"))
        QCoreApplication::quit();
    else
        return QStringLiteral("error");
    // Reached by commands that have no answer of their own. After "quit" it is still printed,
    // since quit only asks the event loop to end.
    return QStringLiteral("ok");
}
