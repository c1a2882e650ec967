/*
 * Turns the description in a crash folder into a list of files, checks them, and copies them into
 * a report folder. ReadCrashReportInfo fills the sCrashReportInfo that the language lookup, the
 * file list and the saving work from. CrashReportFiles fixes the order for both the window and the
 * copy, so the two show and save the same list. The INI texts are parsed as raw bytes, line by
 * line, with the section remembered from the last header.
 */
#include "CrashReportFiles.h"
#include "core/app/ProgramSettings.h"
#include "core/app/crash/CrashReportIni.h"
#include "core/app/users/UserLevels.h"
#include "core/util/IniShape.h"
#include "core/util/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The section names keep their brackets because they are compared with the whole trimmed header
// line.
constexpr char PASSWORD_SECTION[] = "[passwords]";
constexpr char SETTINGS_SECTION[] = "[Settings]";
constexpr char LANGUAGE_KEY[] = "Sprache";

// The bytes of a file of the report, read through the door; false when it is refused.
bool ReadReportFile(const QString& path, qint64 maxBytes, QByteArray& bytes, sReadRefusal* refusal = nullptr)
{
    CReadableFile file(path);
    if (!OpenFileToRead(file, maxBytes, refusal))
        return false;
    bytes = file.data();
    return true;
}

// The language the settings text stores, as the program writes it.
bool StoredLanguage(const QByteArray& settings, int& language)
{
    QByteArray section;
    for (const QByteArray& line : settings.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            section = trimmed;
            continue;
        }
        // The first matching line decides. "Sprache=2" gives 2; a value that is not a number
        // returns false, and the caller then falls back to the default language.
        const qsizetype eq = trimmed.indexOf('=');
        if (section != SETTINGS_SECTION || eq < 0 || trimmed.left(eq).trimmed() != LANGUAGE_KEY)
            continue;
        bool ok = false;
        language = trimmed.mid(eq + 1).trimmed().toInt(&ok);
        return ok;
    }
    return false;
}

} // namespace

bool ReadCrashReportInfo(const QString& crashFolder, sCrashReportInfo& info, sReadRefusal* refusal)
{
    QByteArray bytes;
    if (!ReadReportFile(crashFolder + u'/' + QLatin1String(CRASH_INI_NAME), CRASH_INI_MAX_BYTES, bytes, refusal))
        return false;
    // Cleared only after the file was read, so a refused read leaves the caller's info untouched.
    info = {};
    QByteArray section;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            section = line;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        // Any key that begins with "Registry" counts, and a later one replaces an earlier one.
        // Files are collected instead: "File001=a.log,Log" adds the path a.log in the crash folder
        // with the description "Log".
        if (section == "[RegistryToAdd]" && key.startsWith("Registry")) {
            info.settingsFile = value.section(u',', 0, 0);
            info.settingsDescription = value.section(u',', 1, 1);
        } else if (section == "[FilesToAdd]" && key.startsWith("File")) {
            QString path = value.section(u',', 0, 0);
            if (QFileInfo(path).isRelative())
                path = crashFolder + u'/' + path;
            info.attachments.push_back({path, value.section(u',', 1, 1)});
        } else if (section == "[Email]" && key == "Address") {
            info.address = value;
        } else if (section == "[Email]" && key == "Name") {
            info.name = value;
        }
    }
    return true;
}

int CrashReportLanguage(const sCrashReportInfo& info)
{
    QByteArray settings;
    int language = 0;
    // The settings are parsed only if they could be read. Each failure, including an empty path,
    // ends at the default language.
    if (!info.settingsFile.isEmpty() && ReadReportFile(info.settingsFile, SETTINGS_FILE_MAX_BYTES, settings)
        && StoredLanguage(settings, language))
        return language;
    return DefaultLanguageIndex();
}

// Works on whole lines and copies the kept ones unchanged, so carriage returns and comments
// survive. A header switches skipping on or off, and the password header itself is dropped with
// its section. Digest keys are removed in whatever section they stand, and names are compared
// without regard to case.
QByteArray RemoveSecretSettings(const QByteArray& settings)
{
    const QByteArray digestKeys[] = {LEVEL2_DIGEST_KEY.toLatin1(), LEVEL3_DIGEST_KEY.toLatin1()};
    QByteArray out;
    bool skipping = false;
    for (const QByteArray& line : settings.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            skipping = trimmed.compare(PASSWORD_SECTION, Qt::CaseInsensitive) == 0;
        const QByteArray key = trimmed.left(trimmed.indexOf('=')).trimmed();
        const bool digest = std::any_of(std::begin(digestKeys), std::end(digestKeys),
                                        [&key](const QByteArray& k) { return key.compare(k, Qt::CaseInsensitive) == 0; });
        if (!skipping && !digest)
            out += line + '\n';
    }
    // "a\nb" splits into two parts and is rebuilt as "a\nb\n", so one character has to go. If no
    // line was kept, chop leaves the empty array as it is.
    out.chop(1); // the split added one line end too many
    return out;
}

std::vector<sCrashAttachment> CrashReportFiles(const sCrashReportInfo& info)
{
    std::vector<sCrashAttachment> files;
    if (!info.settingsFile.isEmpty())
        files.push_back({info.settingsFile, info.settingsDescription});
    files.insert(files.end(), info.attachments.cbegin(), info.attachments.cend());
    return files;
}

sReadRefusal CheckCrashReportFile(const QString& path)
{
    // Read, not only looked at: a file whose size says 0 tells only so whether it ends.
    sReadRefusal refusal;
    // The parts are thrown away, since only the refusal matters here. The limit is the same as in
    // SaveCrashReport, so both judge a file's size alike.
    ReadFileInParts(path, CRASH_ATTACHMENT_MAX_BYTES, [](QByteArrayView) {}, &refusal);
    return refusal;
}

// A file that cannot be read or written is left out and the rest are still copied. Callers learn
// of it only by its absence from the returned names, except for the program's own files, which are
// reported in refused.
QStringList SaveCrashReport(const sCrashReportInfo& info, const QString& folder, const sOwnPlaces& places,
                            QStringList& refused)
{
    QStringList written;
    if (!QDir().mkpath(folder))
        return written;
    for (const sCrashAttachment& file : CrashReportFiles(info)) {
        QByteArray bytes;
        if (!ReadReportFile(file.path, CRASH_ATTACHMENT_MAX_BYTES, bytes))
            continue;
        // The filter must run before anything is written, so that the passwords do not reach the
        // report folder.
        if (file.path == info.settingsFile)
            bytes = RemoveSecretSettings(bytes);
        const QString target = folder + u'/' + QFileInfo(file.path).fileName();
        if (const QString refusal = OwnFileRefusal(target, places); !refusal.isEmpty())
            refused << refusal;
        else if (SaveWholeFile(target, bytes))
            written << target;
    }
    return written;
}

QString ReadCrashLog(const QString& path, sReadRefusal* refusal)
{
    QByteArray bytes;
    if (!ReadReportFile(path, CRASH_ATTACHMENT_MAX_BYTES, bytes, refusal) || !bytes.startsWith("\xFF\xFE"))
        return {};
    // The mark was checked above, so there are at least two bytes to skip. A file of 12 bytes
    // gives (12 - 2) / 2 = 5 UTF-16 units, and an odd last byte is dropped.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}
