/*
 * Wraps Qt's and the system's file calls for finding, listing, renaming, trashing and probing
 * files. The wildcard form of FileExists, ListSubfolders, ListMatches and FindFileRecursive get
 * their names from ListFolder, which reads one folder per call. KeepFileAside relies on RenameFile
 * for a move that replaces nothing, and on the errno it leaves to tell a taken name from another
 * failure. A folder that cannot be opened lists as an empty one.
 */
#include "core/util/FileUtils.h"

#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/SaveFile.h"
#include "core/util/StringUtils.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/UtilTextIds.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kTempNameAttempts = 100;

bool HasWildcards(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// Whether a listed entry is a folder, a link to a folder included.
bool IsFolderEntry(DIR* dir, const dirent* entry)
{
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return entry->d_type == DT_DIR;
    struct stat info {};
    // Flags of 0 follow the link; one whose target is gone fails here and counts as no folder.
    return fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// One listing of a folder: the names of its subfolders (when wanted) and those of its
// entries, files and folders alike, that match the pattern, each sorted by name. The
// search lists every folder once for both.
void ListFolder(const QString& folder, const QString& pattern, QStringList* subfolders, QStringList* matches)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const char* raw = entry->d_name;
        // Skips just . and .. themselves; other hidden names stay in. With .. let through,
        // FindFileRecursive would climb into the parent folder.
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        const QString name = QFile::decodeName(raw);
        if (matches && WildcardMatch(pattern, name))
            matches->append(name);
        if (subfolders && IsFolderEntry(dir, entry))
            subfolders->append(name);
    }
    closedir(dir);
    // readdir gives no set order, and the last match FindFileRecursive returns depends on it.
    // Earlier contents of a list would be sorted in too, so callers pass a fresh one.
    for (QStringList* list : {subfolders, matches})
        if (list)
            std::sort(list->begin(), list->end());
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

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat first{}, second{};
    // Both calls follow links, so a link and its target count as one file. Inode numbers are
    // unique only within a device, hence the two comparisons.
    return stat(QFile::encodeName(a).constData(), &first) == 0 && stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsOpenFileAt(int handle, const QString& path)
{
    struct stat opened{}, named{};
    // lstat looks at the name itself: a link there has an inode of its own, so it differs from the
    // open file even when it leads to it.
    return fstat(handle, &opened) == 0 && lstat(QFile::encodeName(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::int64_t GetFileModTime(const QString& path)
{
    const QFileInfo info(path);
    return (!path.isEmpty() && info.exists()) ? info.lastModified().toSecsSinceEpoch() : 0;
}

bool RenameFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL is how a file system without the flag answers; any other error is final, and its
    // errno goes to the caller.
    if (errno != EINVAL)
        return false;
    // A file system without a rename that refuses a taken name: the look comes just before.
    struct stat info {};
    // lstat also finds a link whose target is gone, which rename would replace.
    if (lstat(target.constData(), &info) == 0) {
        // A successful lstat sets no error, and KeepFileAside tries its next number only on
        // EEXIST.
        errno = EEXIST;
        return false;
    }
    return rename(source.constData(), target.constData()) == 0;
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
    QStringList subfolders;
    ListFolder(folder, {}, &subfolders, nullptr);
    names += subfolders;
}

QStringList ListMatches(const QString& folder, const QString& pattern)
{
    QStringList matches;
    ListFolder(folder.isEmpty() ? QStringLiteral(".") : folder, pattern, nullptr, &matches);
    return matches;
}

QString MakeTempFileName(const QString& extension)
{
    // At most three characters of the extension lead the name: html gives something like
    // htm3FA90C12.html.
    const QString stem = QDir::tempPath() + u'/' + extension.left(3);
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        const QString path = stem + QString::number(QRandomGenerator::system()->generate(), 16).toUpper()
                             + u'.' + extension;
        QFile file(path);
        // Created exclusively, so nobody else can slip a file or link in under the name.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return path;
        // Only a taken name is worth another random number; a missing or unwritable folder would
        // fail again.
        if (!file.exists())
            return {};
    }
    return {};
}

QString KeepFileAside(const QString& path, const QString& suffix)
{
    constexpr int MAX_COPIES = 10000;
    const QString base = path + suffix;
    for (int number = 1; number <= MAX_COPIES; ++number) {
        const QString aside = number == 1 ? base : base + u'.' + QString::number(number);
        // A copy that appears meanwhile stays too.
        if (RenameFile(path, aside))
            return aside;
        // errno still belongs to the RenameFile above, so no other call may come between. Another
        // number helps only while the source is still there.
        if (errno != EEXIST || !QFileInfo::exists(path))
            return {};
    }
    return {};
}

QString KeepDamagedFile(const QString& path)
{
    return KeepFileAside(path, QStringLiteral(".damaged"));
}

QString DamagedFileMessage(const QString& path, const QString& aside, const QString& refusal)
{
    const QString kept = Sprintf(LoadLangString(IDS_FILE_KEPT_ASIDE), path, aside);
    return refusal.isEmpty() ? kept : refusal + QStringLiteral("\n\n") + kept;
}

QString UnreadFileMessage(const QString& path, const sReadRefusal& refusal)
{
    return ReadRefusalMessage(path, refusal) + u' ' + LoadLangString(IDS_FILE_LEFT_UNWRITTEN);
}

bool DeleteToRecycleBin(const QStringList& paths, QStringList* failed)
{
    bool all = true;
    for (const QString& path : paths) {
        // moveToTrash returns only success or failure; without the reset, an older call's errno
        // could be reported as the reason.
        errno = 0;
        if (QFile::moveToTrash(path))
            continue;
        const int error = errno != 0 ? errno : EIO;
        all = false;
        if (failed)
            *failed << path + QStringLiteral(": ") + FileErrorText(error);
    }
    return all;
}

QString FindFileRecursive(int& totalCount, int& bestCount, QString& bestFolder, const QString& folder,
                          int depth, const QString& pattern)
{
    if (folder.isEmpty())
        return {};
    QString result;
    QStringList subfolders, matches;
    // At depth 0 no subfolders are asked for, which ends the recursion, also where links to
    // folders form a loop.
    ListFolder(folder, pattern, depth > 0 ? &subfolders : nullptr, &matches);
    const QDir dir(folder);
    for (const QString& sub : subfolders) {
        const QString hit = FindFileRecursive(totalCount, bestCount, bestFolder, dir.filePath(sub), depth - 1, pattern);
        if (!hit.isEmpty())
            result = hit;
    }
    int ownCount = 0;
    for (const QString& match : matches) {
        ++totalCount;
        // On a tie the folder counted first stays. With bestCount 2 from a subfolder, two matches
        // here change nothing and a third makes this folder the best with 3.
        if (++ownCount > bestCount) {
            bestCount = ownCount;
            bestFolder = folder;
        }
        result = dir.filePath(match);
    }
    return result;
}

bool CheckFileNotOpen(const QString& path)
{
    if (!MaySaveOver(path))
        return true;
    for (;;) {
        QFile file(path);
        // Asked before the open, which creates a missing file; that empty file is removed again
        // below.
        const bool existed = file.exists();
        // Opened for writing without truncating: the old contents stay until the caller
        // has its new ones ready.
        if (OpenFileToWrite(file, QIODevice::Append)) {
            file.close();
            if (!existed)
                QFile::remove(path);
            return true;
        }
        if (ShowMessageBox(MB_RETRYCANCEL | MB_ICONWARNING, LoadLangString(IDS_FILE_IS_OPEN), path) != IDRETRY)
            return false;
    }
}
