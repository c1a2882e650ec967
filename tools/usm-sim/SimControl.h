#pragma once
// The simulator's control channel: one command a line on standard input, one answer a
// line on standard output. The end of the input ends the simulator, so a test that dies
// leaves no simulator behind.
#include <QObject>

class CSimSlave;
class CSimServer;
class QSocketNotifier;

class CSimControl : public QObject
{
    Q_OBJECT
public:
    CSimControl(CSimSlave& slave, CSimServer& server);

    // Carries out one command; returns the answer line.
    QString Execute(const QString& line);

private:
    void OnInput();
    // The alarm of one unit, or of every unit (0).
    void SetAlarm(bool on, int unit);

    CSimSlave& m_slave;
    CSimServer& m_server;
    QSocketNotifier* m_notifier;
    QByteArray m_pending;
};
