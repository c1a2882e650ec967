#include "core/util/SaveFile.h"

#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/SideNames.h"
#include "core/util/textids/FileSafetyTextIds.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// The file a save replaces: Qt writes through a symbolic link to the file it names.
QString SaveTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A second name for the open file, made from its descriptor. False where the file system
// has no hard links.
bool LinkOpenFile(int handle, const QString& name)
{
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", handle);
    return linkat(AT_FDCWD, self, AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Whether the open file lies on one of the kernel's own file systems: its files are the
// system's views and controls (a link to /proc/self/comm renames the program's thread), never
// a place for the program's data, whatever their type says.
bool OnSystemFileSystem(int handle)
{
    struct statfs info {};
    if (fstatfs(handle, &info) != 0)
        return false;
    switch (info.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC: return true;
    default: return false;
    }
}

} // namespace

QString WriteFailure(const QFileDevice& file)
{
    const int reason = errno;
    if (reason == ENOSPC || reason == EDQUOT)
        return FileErrorText(reason);
    if (file.error() == QFileDevice::NoError)
        return FileErrorText(ENOSPC);
    // Qt's text of the system's reason is given in the program's language.
    return file.errorString() == qt_error_string(reason) ? FileErrorText(reason) : file.errorString();
}

bool MaySaveOver(const QString& path, QString* reason)
{
    // Only what is there counts: a missing file is made anew.
    const sReadRefusal refusal = CheckFileToRead(path, NO_FILE_SIZE_LIMIT);
    if (refusal.kind != EReadRefusal::Unreadable)
        return true;
    if (reason)
        *reason = refusal.reason;
    return false;
}

bool OpenSaveFile(QSaveFile& file, QString* error)
{
    if (!MaySaveOver(file.fileName(), error))
        return false;
    if (file.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = WriteFailure(file);
    return false;
}

bool OpenFileToWrite(QFile& file, QIODevice::OpenMode mode, QString* reason)
{
    const QString path = file.fileName();
    if (!MaySaveOver(path, reason))
        return false;
    AtDoorStep(EDoorStep::Looked);
    // Without waiting: a pipe put in the file's place meanwhile has no reader.
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                      | (mode.testFlag(QIODevice::Append) ? O_APPEND : 0);
    const int handle = open(QFile::encodeName(path).constData(), flags, 0666);
    if (handle < 0) {
        if (reason)
            *reason = FileErrorText(errno);
        return false;
    }
    // Emptied only once it is known to be a regular file of the program's data.
    const sReadRefusal refusal = CheckOpenFile(handle, NO_FILE_SIZE_LIMIT);
    const bool systemFile = !refusal && OnSystemFileSystem(handle);
    if (refusal || systemFile || (mode.testFlag(QIODevice::Truncate) && ftruncate(handle, 0) != 0)) {
        if (reason)
            *reason = refusal ? refusal.reason : systemFile ? LoadLangString(IDS_SYSTEM_FILE) : FileErrorText(errno);
        close(handle);
        return false;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    if (file.open(handle, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle))
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

bool CommitSaveFile(QSaveFile& file, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        // Closing drops the new bytes; the old file stays.
        file.commit();
        return false;
    };
    if (!file.isOpen()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(WriteFailure(file));
    // A file system that allocates late reports a full disk only here.
    if (fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(FileErrorText(errno));
    // Qt would link the new file beside the old one under a temporary name of its own and
    // rename that over it: a kill between the two would leave a file that nothing tells from
    // one of the user's. A side name of this process tells a later save that its process is
    // gone. Where no second name can be made (no hard links), Qt's own rename does it.
    // What took the file's place since the save began is not replaced either.
    if (QString refused; !MaySaveOver(file.fileName(), &refused))
        return fail(refused);
    const QFileInfo target(SaveTarget(file.fileName()));
    RemoveGoneSideNames(target.path(), SAVE_SIDE_KIND, target.fileName());
    const QString side = SideName(target.filePath(), SAVE_SIDE_KIND);
    if (!LinkOpenFile(file.handle(), side)) {
        if (file.commit())
            return true;
        if (error)
            *error = file.errorString();
        return false;
    }
    if (rename(QFile::encodeName(side).constData(), QFile::encodeName(target.filePath()).constData()) != 0) {
        const QString why = FileErrorText(errno);
        QFile::remove(side);
        return fail(why);
    }
    // The new file is in place; Qt's own copy goes.
    file.cancelWriting();
    file.commit();
    return true;
}

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!OpenSaveFile(file, error))
        return false;
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = WriteFailure(file);
        return false;
    }
    return CommitSaveFile(file, error);
}

QString SaveFailedMessage(const QString& path, const QString& reason)
{
    return Sprintf(LoadLangString(IDS_SAVE_FAILED_OLD_KEPT), path, reason);
}
