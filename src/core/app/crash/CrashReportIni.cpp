/*
 * Composes the crash description as one UTF-8 text and hands it to the crash handler through
 * SetCrashDescription. Nothing goes to disk here. The text is a snapshot, so a later change of
 * settings or site file shows only after another SetCrashReportIni.
 */
#include "core/app/crash/CrashReportIni.h"
#include "core/app/crash/CrashReport.h"

QByteArray CrashReportIniText(const QString& settingsDir, const QString& settingsFile, const QString& siteFile)
{
    QByteArray text = "; XCrashReport.ini automatically created by Quorvalent\n[RegistryToAdd]\n";
    if (!settingsFile.isEmpty())
        text += "Registry001=" + settingsFile.toUtf8() + ",Quorvalent reg key\n";
    const QByteArray folder = settingsDir.toUtf8();
    text += "\n[FilesToAdd]\n"
            "File001=CRASH.DMP,Crash Dump,DMP File\n"
            "File002=ERRORLOG.TXT,Crash log,Text Document\n"
            "File003=" + folder + "/usrlist.xml,Universal Lists,XML Document\n"
            "File004=" + folder + "/usrplot.xml,Universal Plots,XML Document\n";
    // Both site entries come last and together, so without a site the numbering ends at File004
    // with no gap.
    if (!siteFile.isEmpty()) {
        text += "File005=" + folder + "/sites.xml,Sites,XML Document\n";
        text += "File006=" + siteFile.toUtf8() + ",Selected Site,XML Document\n";
    }
    text += QByteArray("\n[Email]\nAddress=") + CRASH_SERVICE_ADDRESS + "\nName=" + CRASH_SERVICE_NAME + '\n';
    return text;
}

void SetCrashReportIni(const QString& settingsDir, const QString& settingsFile, const QString& siteFile)
{
    SetCrashDescription(CrashReportIniText(settingsDir, settingsFile, siteFile));
}
