#pragma once
// The moments at which the settings store has set its file's modification time, by writing
// the file or by setting the time: a test cuts the time there as a file system of coarser
// times (whole seconds) would.
#include "core/util/TestHook.h"

#include <QString>

using FileTimeHook = CTestHook<const QString&>::Hook;
// For tests: installs the hook called at each such moment, none by default; returns the one
// installed before.
FileTimeHook SetFileTimeHook(FileTimeHook hook);
// Called by the store once it has set the file's time.
void AtFileTimeSet(const QString& path);
