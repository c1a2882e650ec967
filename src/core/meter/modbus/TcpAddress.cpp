#include "core/meter/modbus/TcpAddress.h"

#include <QRegularExpression>
#include <arpa/inet.h>

namespace {

constexpr int MAX_HOST_NAME = 253;

} // namespace

bool IsValidTcpHost(const QString& host)
{
    in_addr address {};
    if (inet_pton(AF_INET, host.toLatin1().constData(), &address) == 1)
        return true;
    // Labels of 1..63 letters, digits and hyphens, not beginning or ending with a hyphen; a
    // last label of digits only would be a mistyped IPv4 address.
    static const QRegularExpression name(QStringLiteral(
        "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)*[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.?$"));
    static const QRegularExpression numericLast(QStringLiteral("(?:^|\\.)[0-9]+\\.?$"));
    return host.size() <= MAX_HOST_NAME && name.match(host).hasMatch() && !numericLast.match(host).hasMatch();
}

bool IsValidTcpPort(int port)
{
    return port > 0 && port < 65536;
}

bool ParseTcpAddress(const QString& text, QString* host, int* port)
{
    QString name = text.trimmed();
    int number = MB_TCP_DEFAULT_PORT;
    const qsizetype colon = name.indexOf(u':');
    if (colon >= 0) {
        bool ok = false;
        number = name.mid(colon + 1).toInt(&ok);
        if (!ok)
            return false;
        name.truncate(colon);
    }
    if (!IsValidTcpHost(name) || !IsValidTcpPort(number))
        return false;
    *host = name;
    *port = number;
    return true;
}

QString FormatTcpAddress(const QString& host, int port)
{
    return port == MB_TCP_DEFAULT_PORT ? host : QStringLiteral("%1:%2").arg(host).arg(port);
}
