#pragma once
// A client of the value server for tests: the server's local socket and one command after
// the other. The advise lines that the server's passes send meanwhile are no answers: Ask
// keeps their texts, in the order they came.
#include "core/meter/dde/DDEServer.h"
#include "ModbusTestSupport.h"

#include <QLocalSocket>
#include <QStringList>

class CValueServerClient
{
public:
    bool Connect()
    {
        m_socket.connectToServer(CDDEServer::ServerPath());
        return WaitUntil([this] { return m_socket.state() == QLocalSocket::ConnectedState; });
    }

    // Sends one line and returns the next line the server sends that is no advise.
    QString Ask(const QString& line)
    {
        m_socket.write(line.toUtf8() + '\n');
        QString answer = NextLine();
        while (answer.startsWith(QLatin1String("ADV\t"))) {
            advised << answer.section(u'\t', 2);
            answer = NextLine();
        }
        return answer;
    }

    QString NextLine()
    {
        if (!WaitUntil([this] { return m_socket.canReadLine(); }))
            return QStringLiteral("(no answer)");
        return QString::fromUtf8(m_socket.readLine().chopped(1));
    }

    QLocalSocket m_socket;
    QStringList advised; // the texts of the advise lines Ask passed over
};
