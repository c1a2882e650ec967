#pragma once
// Names that a file has for a moment beside its own: "<file>.<kind><pid>-<n>", n counting up
// in the process. A kill in that moment leaves one; the process id in it tells a later run
// that the process which made it is gone, so that it goes too, while one of a running
// process stays.
#include <QString>
#include <QStringView>
#include <QtGlobal>

// Whether no process of the id runs any more (the id of a running one may be a new
// process's: it counts as running).
bool IsProcessGone(qint64 pid);

// A new side name of this process for the file.
QString SideName(const QString& path, QStringView kind);

// Removes the side names of the kind in the folder whose processes are gone, with the names
// that a write of a side name makes beside it ("<side name>.lock", Qt's "<side name>.XXXXXX");
// only those of the file of that name when one is given.
void RemoveGoneSideNames(const QString& folder, QStringView kind, const QString& fileName = {});
