#pragma once
// What a killed process left beside the settings file. The store checks a write through a
// second name of the file and looks for the reason of a failed one with a probe beside it,
// both side names ("check", "probe": core/util/SideNames.h), and keeps the file as it was
// under a third ("previous") while it writes. Qt writes the file through a
// copy named "<file>.XXXXXX" (six letters), which it renames over the file, while it holds
// its lock file "<file>.lock".
#include <QString>

// Removes what killed processes left beside the settings file: their side names, and Qt's
// copy of a write that a process started under a lock it never gave back. Nothing of a
// running process is touched: the side names of a living process stay, and Qt's copies are
// looked at only while this process holds Qt's lock.
void RemoveSettingsLeftovers(const QString& path);

// Removes Qt's lock of the settings file when it names no owner (a kill came between making
// it and writing the owner) and no process holds it; true when it went. Qt would let every
// write wait until that lock is 30 s old.
bool RemoveUnreadableSettingsLock(const QString& path);
