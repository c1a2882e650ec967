#pragma once
// The crash handler. Minimal until the crash report exists: nothing is installed.
#include <QString>

void InstallCrashHandler(const QString& crashFolder);
