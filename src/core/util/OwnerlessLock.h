#pragma once
// Lock files (QLockFile) that a kill left without their owner. Qt writes the owner into the
// lock right after making the file and keeps the file locked for the system from the first
// moment it holds it: a lock without a readable owner that no process keeps locked is what a
// kill in between left. Qt takes such a lock for held until it is as old as the lock's stale
// time, and for ever when that is 0.
#include <QString>

// Removes the lock file when it names no owner and no process holds it; true when it went.
bool RemoveOwnerlessLock(const QString& lockPath);
