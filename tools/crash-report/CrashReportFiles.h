#pragma once
// What the crash-report program reads and writes: the description file of the crash
// folder, and the report folder it assembles for the service team.
#include <QString>
#include <QStringList>
#include <vector>

struct sCrashAttachment
{
    QString path;
    QString description;
};

struct sCrashReportInfo
{
    QString settingsFile;                     // "Registry001"; attached without passwords
    std::vector<sCrashAttachment> attachments;
    QString address;
    QString name;
};

// Reads "XCrashReport.ini" of the crash folder; relative file names lie in that folder.
// False when the file cannot be read.
bool ReadCrashReportInfo(const QString& crashFolder, sCrashReportInfo& info);

// The language the program ran in: the one its settings file stores, else the one the
// program itself takes when none is stored (the system's, or the machine-wide default).
int CrashReportLanguage(const sCrashReportInfo& info);

// The settings text without its secrets: the "passwords" section and the level-password
// digests.
QByteArray RemoveSecretSettings(const QByteArray& settings);

// Copies the attachments that exist (the settings file filtered) into the folder, which is
// created; the names of the files written, empty when nothing could be written.
QStringList SaveCrashReport(const sCrashReportInfo& info, const QString& folder);

// The crash log's text: UTF-16LE after its byte-order mark.
QString ReadCrashLog(const QString& path);
