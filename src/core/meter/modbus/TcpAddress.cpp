/*
 * Checks a typed address in two steps, first the split at the colon, then the host and the port,
 * and writes the results only when both pass.
 */
#include "core/meter/modbus/TcpAddress.h"

#include "core/util/StringUtils.h"

bool IsValidTcpHost(const QString& host)
{
    return IsValidIpAddress(host) || IsValidHostName(host);
}

bool IsValidTcpPort(int port)
{
    return port > 0 && port <= MB_TCP_PORT_MAX;
}

bool ParseTcpAddress(const QString& text, QString* host, int* port)
{
    const QString trimmed = text.trimmed();
    QString name = trimmed;
    int number = MB_TCP_DEFAULT_PORT;
    // Without a colon the default stays: "meter1" gives port 502.
    if (trimmed.contains(u':') && !SplitHostPort(trimmed, name, number))
        return false;
    if (!IsValidTcpHost(name) || !IsValidTcpPort(number))
        return false;
    *host = name;
    *port = number;
    return true;
}
