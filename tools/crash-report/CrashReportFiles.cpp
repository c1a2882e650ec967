#include "CrashReportFiles.h"
#include "core/app/ProgramSettings.h"
#include "core/app/users/UserLevels.h"
#include "core/util/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {

constexpr char PASSWORD_SECTION[] = "[passwords]";

bool WriteFile(const QString& path, const QByteArray& data)
{
    return SaveWholeFile(path, data);
}

} // namespace

bool ReadCrashReportInfo(const QString& crashFolder, sCrashReportInfo& info)
{
    QFile file(crashFolder + QStringLiteral("/XCrashReport.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    info = {};
    QByteArray section;
    for (const QByteArray& raw : file.readAll().split('\n')) {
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
        if (section == "[RegistryToAdd]" && key.startsWith("Registry")) {
            info.settingsFile = value.section(u',', 0, 0);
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
    bool stored = false;
    const int language = info.settingsFile.isEmpty()
        ? 0
        : QSettings(info.settingsFile, QSettings::IniFormat).value(QStringLiteral("Settings/Sprache")).toInt(&stored);
    return stored ? language : DefaultLanguageIndex();
}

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
    out.chop(1); // the split added one line end too many
    return out;
}

QStringList SaveCrashReport(const sCrashReportInfo& info, const QString& folder)
{
    QStringList written;
    if (!QDir().mkpath(folder))
        return written;
    for (const sCrashAttachment& attachment : info.attachments) {
        QFile source(attachment.path);
        const QString target = folder + u'/' + QFileInfo(attachment.path).fileName();
        if (source.open(QIODevice::ReadOnly) && WriteFile(target, source.readAll()))
            written << target;
    }
    QFile settings(info.settingsFile);
    if (!info.settingsFile.isEmpty() && settings.open(QIODevice::ReadOnly)) {
        const QString target = folder + u'/' + QFileInfo(info.settingsFile).fileName();
        if (WriteFile(target, RemoveSecretSettings(settings.readAll())))
            written << target;
    }
    return written;
}

QString ReadCrashLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xFF\xFE"))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}
