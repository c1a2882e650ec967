#pragma once
// The serial ports the connection page offers, from two sources: the system's port list
// (with each port's description) and the links of /dev/serial/by-id, which name the
// adapters of USB ports. One entry per device, in natural order of the names.
#include <QString>
#include <QStringView>
#include <vector>

// One port as a source lists it.
struct sSerialPortSource
{
    QString name;        // as the record keeps it: "ttyUSB0" or a path
    QString description; // may be empty
    QString canonical;   // the device the name leads to (CanonicalSerialDevice)
};

// One port of the page's list.
struct sSerialPortItem
{
    QString name;
    QString canonical;
    QString text; // "name (description)", or the name alone
};

// Runs of digits compare by their value, the rest by character: "ttyUSB2" before "ttyUSB10".
bool NaturalLess(QStringView a, QStringView b);

// The first source's ports, then each port of the second whose device is not listed yet;
// a port listed twice by one source is kept once, with its first description.
std::vector<sSerialPortItem> MergeSerialPorts(const std::vector<sSerialPortSource>& described,
                                              const std::vector<sSerialPortSource>& byId);

// The two sources of this computer.
std::vector<sSerialPortSource> EnumSerialPortsSystem();
std::vector<sSerialPortSource> EnumSerialPortsById(const QString& folder = QStringLiteral("/dev/serial/by-id"));
