#pragma once
// What the crash-report program reads and writes: the description file of the crash
// folder, and the report folder it assembles for the service team. Every file is read
// through the program's door (core/util/ReadableFile.h): a name that leads to a pipe, a
// device, a folder or a file beyond its limit is refused at once with its reason.
#include "core/app/OwnFiles.h"
#include "core/util/ReadableFile.h"

#include <QString>
#include <QStringList>
#include <vector>

// The description names five files and the mail address: a few kilobytes.
constexpr qint64 CRASH_INI_MAX_BYTES = 64 * 1024;
// The largest file of a report: the crash log, whose module list may name thousands of
// mappings in UTF-16, beyond the site file and the value lists (8 MB each).
constexpr qint64 CRASH_ATTACHMENT_MAX_BYTES = 16 * 1024 * 1024;

struct sCrashAttachment
{
    QString path;
    QString description;
};

struct sCrashReportInfo
{
    QString settingsFile;                     // "Registry001"; attached without passwords
    QString settingsDescription;
    std::vector<sCrashAttachment> attachments;
    QString address;
    QString name;
};

// Reads "XCrashReport.ini" of the crash folder; relative file names lie in that folder.
// False, with the refusal when given, when the file cannot be read.
bool ReadCrashReportInfo(const QString& crashFolder, sCrashReportInfo& info, sReadRefusal* refusal = nullptr);

// The language the program ran in: the one its settings file stores, else the one the
// program itself takes when none is stored or the file cannot be read (the system's, or the
// machine-wide default).
int CrashReportLanguage(const sCrashReportInfo& info);

// The settings text without its secrets: the "passwords" section and the level-password
// digests.
QByteArray RemoveSecretSettings(const QByteArray& settings);

// The files of the report, the settings file first (where the description names one).
std::vector<sCrashAttachment> CrashReportFiles(const sCrashReportInfo& info);
// Why a file of the report is not attached (it is read through, as the report would read it):
// nothing refused for one that is, Missing for one that is not there.
sReadRefusal CheckCrashReportFile(const QString& path);

// Copies the files of the report that can be read (the settings file filtered) into the
// folder, which is created; the names of the files written, empty when nothing could be
// written. A name there that is one of the program's own files (core/app/OwnFiles.h) in the
// places is not written: its refusal goes into refused.
QStringList SaveCrashReport(const sCrashReportInfo& info, const QString& folder, const sOwnPlaces& places,
                            QStringList& refused);

// The crash log's text: UTF-16LE after its byte-order mark. Empty, with the refusal when
// given, when it cannot be read.
QString ReadCrashLog(const QString& path, sReadRefusal* refusal = nullptr);
