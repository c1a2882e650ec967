#pragma once
// "XCrashReport.ini": tells the crash-report program what to attach and where to send it.
// Each crash writes it into its own folder beside the crash files (core/app/crash/CrashReport.h),
// so a report names the settings and site files of the program that crashed, whatever another
// program on the account has loaded.
#include <QByteArray>
#include <QString>

inline constexpr char CRASH_INI_NAME[] = "XCrashReport.ini";
inline constexpr char CRASH_SERVICE_ADDRESS[] = "service@quorvalent.example";
inline constexpr char CRASH_SERVICE_NAME[] = "Quorvalent Service";

// The description. settingsFile: the settings store's file (no registry line when empty);
// siteFile: the loaded site's file, empty before a site is loaded; the lists, plots and site
// list lie in the settings folder.
QByteArray CrashReportIniText(const QString& settingsDir, const QString& settingsFile, const QString& siteFile);

// Makes the description the one a crash writes from now on.
void SetCrashReportIni(const QString& settingsDir, const QString& settingsFile, const QString& siteFile);
