#include "core/util/ReadableFile.h"

#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

sReadRefusal SystemRefusal(int code)
{
    sReadRefusal refusal;
    refusal.kind = code == ENOENT ? EReadRefusal::Missing : EReadRefusal::Unreadable;
    refusal.error = code;
    refusal.reason = ReadRefusalReason(refusal);
    return refusal;
}

sReadRefusal NotRegular(mode_t mode)
{
    sReadRefusal refusal;
    refusal.kind = EReadRefusal::Unreadable;
    refusal.error = S_ISDIR(mode) ? EISDIR : 0;
    refusal.reason = ReadRefusalReason(refusal);
    return refusal;
}

// The open descriptor of the regular file at the path, or -1 with the refusal. A look at
// what the name leads to comes first, so that nothing else is ever opened (opening a device
// can do something of its own); the open then does not wait, and the file it gave is looked
// at again, since the name may lead elsewhere by then.
int OpenChecked(const QString& path, qint64 maxBytes, sReadRefusal& refusal)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (path.isEmpty() || stat(name.constData(), &info) != 0) {
        refusal = SystemRefusal(path.isEmpty() ? ENOENT : errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        refusal = NotRegular(info.st_mode);
        return -1;
    }
    const int handle = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        refusal = SystemRefusal(errno);
        return -1;
    }
    refusal = CheckOpenFile(handle, maxBytes);
    if (refusal) {
        close(handle);
        return -1;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    return handle;
}

} // namespace

sReadRefusal CheckOpenFile(int handle, qint64 maxBytes)
{
    struct stat info {};
    if (fstat(handle, &info) != 0)
        return SystemRefusal(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(info.st_mode);
    if (info.st_size > maxBytes)
        return {EReadRefusal::TooLarge, {}, info.st_size, maxBytes, 0};
    return {};
}

sReadRefusal CheckFileToRead(const QString& path, qint64 maxBytes)
{
    sReadRefusal refusal;
    const int handle = OpenChecked(path, maxBytes, refusal);
    if (handle >= 0)
        close(handle);
    return refusal;
}

bool OpenFileToRead(QFile& file, qint64 maxBytes, sReadRefusal* refusal)
{
    sReadRefusal why;
    const int handle = OpenChecked(file.fileName(), maxBytes, why);
    if (handle >= 0 && !file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        why = SystemRefusal(EIO);
    if (refusal)
        *refusal = why;
    return !why;
}

QString ReadRefusalReason(const sReadRefusal& refusal)
{
    return refusal.error != 0 ? FileErrorText(refusal.error) : LoadLangString(IDS_NOT_A_REGULAR_FILE);
}

QString ReadRefusalMessage(const QString& path, const sReadRefusal& refusal)
{
    if (refusal.kind == EReadRefusal::TooLarge)
        return FileTooLargeMessage(path, refusal.size, refusal.maxBytes);
    return Sprintf(LoadLangString(IDS_FILE_NOT_READ), path, refusal.reason);
}

QString ReadRefusalMessage(const QString& path, const sReadRefusal& refusal, const QString& heading)
{
    if (refusal.kind == EReadRefusal::TooLarge)
        return FileTooLargeMessage(path, refusal.size, refusal.maxBytes);
    return heading + u'\n' + refusal.reason;
}
