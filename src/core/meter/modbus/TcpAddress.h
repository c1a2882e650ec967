#pragma once
// The address of a meter on Modbus TCP as a user gives it: a dotted IPv4 address or a host
// name, optionally followed by ":port". The link speaks IPv4 only.
#include <QString>

constexpr int MB_TCP_DEFAULT_PORT = 502;
constexpr int MB_TCP_PORT_MAX = 65535;

// A dotted IPv4 address, or a host name of labels of letters, digits and hyphens.
bool IsValidTcpHost(const QString& host);
bool IsValidTcpPort(int port);
// Splits "host" or "host:port" (port MB_TCP_DEFAULT_PORT unless given); false when the host
// or the port is not valid, and then host and port are left as they were.
bool ParseTcpAddress(const QString& text, QString* host, int* port);
