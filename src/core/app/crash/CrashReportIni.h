#pragma once
// "XCrashReport.ini": tells the crash-report program what to attach and where to send it.
#include <QString>

inline constexpr char CRASH_INI_NAME[] = "XCrashReport.ini";
inline constexpr char CRASH_SERVICE_ADDRESS[] = "service@quorvalent.example";
inline constexpr char CRASH_SERVICE_NAME[] = "Quorvalent Service";

// Writes the description into the settings folder. settingsFile: the settings store's
// file (no registry line when empty); siteFile: the loaded site's file, empty before a
// site is loaded. False when the file could not be written.
bool WriteCrashReportIniFile(const QString& settingsDir, const QString& settingsFile, const QString& siteFile);
