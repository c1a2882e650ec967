#pragma once
// Where a serial port lies: ports are named as the system names them ("ttyUSB0") or by
// a path ("/dev/serial/by-id/...", a pseudo-terminal); a bare name lives in /dev.
#include <QString>

QString SerialDevicePath(const QString& portName);
// The device the name leads to once links are followed; the clean path when it does not
// exist, so that two spellings of one device compare equal.
QString CanonicalSerialDevice(const QString& portName);
bool SerialDeviceExists(const QString& portName);
