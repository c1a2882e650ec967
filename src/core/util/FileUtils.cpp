#include "core/util/FileUtils.h"

#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/StringUtils.h"
#include "core/util/textids/UtilTextIds.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

namespace {

constexpr int kTempNameAttempts = 100;

bool HasWildcards(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

} // namespace

bool FileExists(const QString& path)
{
    const QString name = GetFileNameOfPath(path);
    if (!HasWildcards(name))
        return !path.isEmpty() && QFileInfo::exists(path);
    const QString folder = GetFolderOfPath(path);
    return !ListMatches(folder.isEmpty() ? QStringLiteral(".") : folder, name).isEmpty();
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

std::int64_t GetFileModTime(const QString& path)
{
    const QFileInfo info(path);
    return (!path.isEmpty() && info.exists()) ? info.lastModified().toSecsSinceEpoch() : 0;
}

bool CreateFolderForFile(const QString& path)
{
    const QString folder = GetFolderOfPath(path);
    return !folder.isEmpty() && QDir().mkpath(folder);
}

void ListSubfolders(const QString& folder, QStringList& names)
{
    if (folder.isEmpty())
        return;
    names += QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList ListMatches(const QString& folder, const QString& pattern)
{
    QStringList matches;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (WildcardMatch(pattern, entry))
            matches << entry;
    return matches;
}

QString MakeTempFileName(const QString& extension)
{
    const QString stem = QDir::tempPath() + u'/' + extension.left(3);
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        const QString path = stem + QString::number(QRandomGenerator::system()->generate(), 16).toUpper()
                             + u'.' + extension;
        QFile file(path);
        // Created exclusively, so nobody else can slip a file or link in under the name.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return path;
        if (!file.exists())
            return {};
    }
    return {};
}

QString KeepDamagedFile(const QString& path)
{
    constexpr int MAX_DAMAGED_COPIES = 10000;
    const QString base = path + QStringLiteral(".damaged");
    for (int number = 1; number <= MAX_DAMAGED_COPIES; ++number) {
        const QString aside = number == 1 ? base : base + u'.' + QString::number(number);
        // rename refuses an existing target, so a copy that appears meanwhile stays too.
        if (!QFileInfo::exists(aside) && QFile::rename(path, aside))
            return aside;
        if (!QFileInfo::exists(path))
            return {};
    }
    return {};
}

QString DamagedFileMessage(const QString& path, const QString& aside)
{
    return Sprintf(LoadLangString(IDS_FILE_KEPT_ASIDE), path, aside);
}

bool DeleteToRecycleBin(const QStringList& paths)
{
    bool all = true;
    for (const QString& path : paths)
        all = QFile::moveToTrash(path) && all;
    return all;
}

QString FindFileRecursive(int& totalCount, int& bestCount, QString& bestFolder, const QString& folder,
                          int depth, const QString& pattern)
{
    if (folder.isEmpty())
        return {};
    QString result;
    if (depth > 0) {
        QStringList subfolders;
        ListSubfolders(folder, subfolders);
        for (const QString& sub : subfolders) {
            const QString hit = FindFileRecursive(totalCount, bestCount, bestFolder, QDir(folder).filePath(sub),
                                                  depth - 1, pattern);
            if (!hit.isEmpty())
                result = hit;
        }
    }
    int ownCount = 0;
    for (const QString& match : ListMatches(folder, pattern)) {
        ++totalCount;
        if (++ownCount > bestCount) {
            bestCount = ownCount;
            bestFolder = folder;
        }
        result = QDir(folder).filePath(match);
    }
    return result;
}

bool CheckFileNotOpen(const QString& path)
{
    for (;;) {
        QFile file(path);
        const bool existed = file.exists();
        // Opened for writing without truncating: the old contents stay until the caller
        // has its new ones ready.
        if (file.open(QIODevice::ReadWrite)) {
            file.close();
            if (!existed)
                file.remove();
            return true;
        }
        if (ShowMessageBox(MB_RETRYCANCEL | MB_ICONWARNING, LoadLangString(IDS_FILE_IS_OPEN), path) != IDRETRY)
            return false;
    }
}

bool OpenWithDefaultApp(const QString& pathOrUrl)
{
    const QUrl url = pathOrUrl.contains(QLatin1String("://")) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}
