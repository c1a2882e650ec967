#pragma once
// What a killed process left beside the settings file. The store reads the file anew, and
// writes the new file, under a second name of the file ("check": core/util/SideNames.h),
// where Qt writes through a copy "<side name>.XXXXXX" under its lock "<side name>.lock"; it
// looks for the reason of a failed write with a probe ("probe"), and earlier versions kept
// the file as it was under "previous". Earlier versions, and other programs, let Qt write the
// file itself through a copy named "<file>.XXXXXX" (six letters), which it renames over the
// file, while it holds its lock file "<file>.lock"; the store's save holds
// "<file>.shared.lock" around it (core/util/SharedFile.h).
#include <QString>

// Qt's own lock of the settings file, which its write takes and waits for without end.
QString QtSettingsLockPath(const QString& path);

// Makes the name of Qt's lock of a side name of this process (core/util/SideNames.h) free
// for Qt's write of it, which takes that lock and waits for it without end: no process but
// this one may take it, so what stands there is a leftover of a killed process that had this
// one's id. A lock file that no process holds goes; anything else refuses the write. False,
// with why when given, when the name is not free.
bool FreeSideNameLock(const QString& side, QString* why = nullptr);

// Removes what killed processes left beside the settings file: their side names, the locks
// they left without an owner, and Qt's copy of a write that a process started under a lock
// it never gave back. Nothing of a running process is touched: the side names of a living
// process stay, and Qt's copies are looked at only while this process holds Qt's lock.
void RemoveSettingsLeftovers(const QString& path);

