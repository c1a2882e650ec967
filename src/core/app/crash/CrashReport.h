#pragma once
// The crash handler: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) it makes a
// folder of this crash in the settings folder (core/app/crash/CrashFolder.h), writes
// "ERRORLOG.TXT", "CRASH.DMP" and the report's description "XCrashReport.ini" into it, starts
// the crash-report program on that folder unless a debugger traces us, and then lets the
// signal end the process as usual.
#include <QByteArray>
#include <QString>

// The crash-report program beside the executable.
inline constexpr char CRASH_REPORT_PROGRAM[] = "quorvalent-crash-report";

// Called once at start-up with the settings folder. reportProgram replaces the program
// beside the executable (tests). Nothing is installed when a path is too long.
void InstallCrashHandler(const QString& settingsFolder, const QString& reportProgram = {});

// The description a crash writes beside its files from now on. One longer than five paths
// and their texts is no description of ours: the earlier one stays.
void SetCrashDescription(const QByteArray& text);
// The description a crash would write now; empty before the first.
QByteArray CurrentCrashDescription();
