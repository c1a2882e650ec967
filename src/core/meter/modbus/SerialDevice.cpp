/*
 * Turns the name of a serial port into a path and resolves or tests that path in the file system.
 */
#include "core/meter/modbus/SerialDevice.h"

#include <QDir>
#include <QFileInfo>

QString SerialDevicePath(const QString& portName)
{
    // "ttyUSB0" gives "/dev/ttyUSB0"; a name with any slash stays as it is.
    return portName.contains(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
}

QString CanonicalSerialDevice(const QString& portName)
{
    const QString path = SerialDevicePath(portName);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool SerialDeviceExists(const QString& portName)
{
    // An empty name would become "/dev/", a directory that exists.
    return !portName.isEmpty() && QFileInfo::exists(SerialDevicePath(portName));
}
