#pragma once
// The crash handler: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) it writes
// "ERRORLOG.TXT" and "CRASH.DMP" into the crash folder, starts the crash-report program
// unless a debugger traces us, and then lets the signal end the process as usual.
#include <QString>

// The crash-report program beside the executable.
inline constexpr char CRASH_REPORT_PROGRAM[] = "quorvalent-crash-report";

// Called once at start-up with the settings folder. reportProgram replaces the program
// beside the executable (tests). Nothing is installed when a path is too long.
void InstallCrashHandler(const QString& crashFolder, const QString& reportProgram = {});
