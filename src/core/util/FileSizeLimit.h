#pragma once
// Files of the program's own kinds that are far larger than it ever writes them are refused
// before they are read, as the settings file is: reading one would hold the window for
// seconds and the memory for a gigabyte, and no such file is one the user meant to pick.
// Each kind names its limit beside its reader, with the reason for it.
#include <QString>
#include <QtGlobal>

// A size as people read it: whole kilobytes below a megabyte, else megabytes with one
// decimal (the runtime decimal point).
QString FileSizeText(qint64 bytes);
// Why the file was not read: its path, its size and the largest size taken.
QString FileTooLargeMessage(const QString& path, qint64 size, qint64 maxBytes);
