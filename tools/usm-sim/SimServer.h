#pragma once
// The transports of the simulator: Modbus TCP on any port and Modbus RTU on a serial
// device or pseudo-terminal, both answering through one CSimSlave and applying its faults.
#include "SimSlave.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class QSocketNotifier;
class QTimer;

class CSimServer : public QObject
{
    Q_OBJECT
public:
    explicit CSimServer(CSimSlave& slave, QObject* parent = nullptr);
    ~CSimServer() override;

    // The address to listen on: the loopback address unless set otherwise.
    void SetListenAddress(const QHostAddress& address) { m_address = address; }
    // Listens on port (0: any free port); returns the port or -1.
    int ListenTcp(int port);
    void CloseTcp();     // no listening, every connection reset
    void DropClients();  // every connection closed in order, listening goes on
    int Port() const { return m_port; }
    bool OpenRtu(const QString& device, int baud);

private:
    void OnNewConnection();
    void OnTcpData(QTcpSocket* socket);
    void OnRtuData();
    void HandleRtuFrame(const QByteArray& frame);
    // Sends now or after the configured delay.
    void Deliver(const QPointer<QTcpSocket>& socket, const QByteArray& bytes);
    void DeliverRtu(const QByteArray& bytes);
    QByteArray ApplyReplyFaults(QByteArray reply) const;

    CSimSlave& m_slave;
    QTcpServer m_server;
    QHostAddress m_address = QHostAddress::LocalHost;
    int m_port = 0;
    int m_rtuFd = -1;
    QSocketNotifier* m_rtuNotifier = nullptr;
    QByteArray m_rtuBuffer;
    QTimer* m_rtuGap = nullptr;
};
