#include "core/util/ReadableFile.h"

#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The file is read in parts of this size.
constexpr qint64 READ_PART_BYTES = 64 * 1024;

CTestHook<EDoorStep> g_hook;

sReadRefusal Refusal(EReadRefusal kind, EUnreadCause cause, int error)
{
    sReadRefusal refusal;
    refusal.kind = kind;
    refusal.cause = cause;
    refusal.error = error;
    refusal.reason = ReadRefusalReason(refusal);
    return refusal;
}

sReadRefusal SystemRefusal(int code)
{
    return Refusal(code == ENOENT ? EReadRefusal::Missing : EReadRefusal::Unreadable, EUnreadCause::System, code);
}

sReadRefusal NotRegular(mode_t mode)
{
    return Refusal(EReadRefusal::Unreadable, EUnreadCause::NotRegular, S_ISDIR(mode) ? EISDIR : 0);
}

sReadRefusal TooLarge(qint64 size, qint64 maxBytes, qint64 line = 0)
{
    sReadRefusal refusal;
    refusal.kind = EReadRefusal::TooLarge;
    refusal.size = size;
    refusal.maxBytes = maxBytes;
    refusal.line = line;
    return refusal;
}

bool Exists(const QString& path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Whether the first part of the path that names nothing holds the character that stands for
// bytes that are not UTF-8: Qt read such a name from the system, and written back it names
// something else. The parts above it are there.
bool NameNotUtf8(const QString& path)
{
    if (!path.contains(QChar(QChar::ReplacementCharacter)))
        return false;
    QString missing;
    QString above = path;
    while (!above.isEmpty() && !Exists(above)) {
        const qsizetype slash = above.lastIndexOf(u'/');
        missing = above.mid(slash + 1);
        above = slash > 0 ? above.left(slash) : QString();
    }
    return missing.contains(QChar(QChar::ReplacementCharacter));
}

sReadRefusal Missing(const QString& path)
{
    if (NameNotUtf8(path))
        return Refusal(EReadRefusal::Unreadable, EUnreadCause::NameNotUtf8, 0);
    return SystemRefusal(ENOENT);
}

// The open descriptor of the regular file at the path, or -1 with the refusal. A look at
// what the name leads to comes first, so that nothing else is ever opened (opening a device
// can do something of its own); the open then does not wait, and the file it gave is looked
// at again, since the name may lead elsewhere by then. The size the file has then goes to
// size.
int OpenChecked(const QString& path, qint64 maxBytes, sReadRefusal& refusal, qint64* size = nullptr)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (path.isEmpty() || stat(name.constData(), &info) != 0) {
        const int code = path.isEmpty() ? ENOENT : errno;
        refusal = code == ENOENT ? Missing(path) : SystemRefusal(code);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        refusal = NotRegular(info.st_mode);
        return -1;
    }
    AtDoorStep(EDoorStep::Looked);
    const int handle = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        refusal = errno == ENOENT ? Missing(path) : SystemRefusal(errno);
        return -1;
    }
    refusal = CheckOpenFile(handle, maxBytes);
    if (!refusal && size) {
        struct stat opened {};
        fstat(handle, &opened);
        *size = opened.st_size;
    }
    if (refusal) {
        close(handle);
        return -1;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    return handle;
}

// Whether the open file is larger than its size said at the open: another program still
// writes it.
bool Grew(int handle, qint64 size)
{
    struct stat now {};
    return fstat(handle, &now) == 0 && now.st_size > size;
}

// The regular file open at the handle, part by part: no further than size (beyond it the file
// grows: another program still writes it, which its size tells after each part already), nor
// than maxBytes, where its size said 0 (the system's own files, some network and FUSE file
// systems). A part that goes beyond the end refuses the file, and so does an end before
// atLeast, the size the file had at the open (0 where it said nothing). Every part is asked
// for whole: some of the system's files give only whole entries.
sReadRefusal ReadOpen(int handle, qint64 size, qint64 atLeast, qint64 maxBytes,
                      const std::function<void(QByteArrayView)>& take)
{
    const qint64 end = size > 0 ? std::min(size, maxBytes) : maxBytes;
    const auto grows = [] { return Refusal(EReadRefusal::Unreadable, EUnreadCause::Grows, 0); };
    QByteArray part(READ_PART_BYTES, Qt::Uninitialized);
    for (qint64 read = 0;;) {
        const ssize_t got = ::read(handle, part.data(), static_cast<size_t>(part.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return SystemRefusal(errno);
        AtDoorStep(EDoorStep::PartRead);
        if (got == 0)
            return read < atLeast ? Refusal(EReadRefusal::Unreadable, EUnreadCause::Shrinks, 0) : sReadRefusal();
        if (read + got > end) {
            if (size > 0 && size <= maxBytes)
                return grows();
            return TooLarge(size > 0 ? size : -1, maxBytes);
        }
        if (size > 0 && Grew(handle, size))
            return grows();
        take(QByteArrayView(part.constData(), got));
        read += got;
    }
}

sReadRefusal ReadChecked(const QString& path, qint64 maxBytes, const std::function<void(QByteArrayView)>& take)
{
    sReadRefusal refusal;
    qint64 size = 0;
    const int handle = OpenChecked(path, maxBytes, refusal, &size);
    if (handle < 0)
        return refusal;
    refusal = ReadOpen(handle, size, size, maxBytes, take);
    close(handle);
    return refusal;
}

// The number of the first line longer than maxLine bytes (without its line end), 0 when none is.
qint64 LongLine(QByteArrayView bytes, qint64 maxLine)
{
    qint64 number = 1;
    for (qsizetype start = 0; start < bytes.size(); ++number) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (end - start > maxLine)
            return number;
        start = end + 1;
    }
    return 0;
}

// The whole file into memory. A file whose size says 0 is measured first, read without
// keeping what it gives: one without end is refused without the memory of its kind's limit.
// What it gives then is read up to that measure (it may give less the second time: what such
// a file says changes from one read to the next).
sReadRefusal ReadWhole(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    sReadRefusal refusal;
    qint64 size = 0;
    const int handle = OpenChecked(path, maxBytes, refusal, &size);
    if (handle < 0)
        return refusal;
    qint64 given = size;
    if (size == 0) {
        given = 0;
        refusal = ReadOpen(handle, 0, 0, maxBytes, [&given](QByteArrayView part) { given += part.size(); });
        if (!refusal && lseek(handle, 0, SEEK_SET) != 0)
            refusal = SystemRefusal(errno);
    }
    if (!refusal && given > 0) {
        bytes.reserve(given);
        refusal = ReadOpen(handle, given, size, maxBytes, [&bytes](QByteArrayView part) { bytes.append(part); });
    }
    close(handle);
    return refusal;
}

bool OpenRead(CReadableFile& file, qint64 maxBytes, qint64 maxLine, sReadRefusal* refusal)
{
    QByteArray bytes;
    sReadRefusal why = ReadWhole(file.Path(), maxBytes, bytes);
    if (!why) {
        if (const qint64 line = LongLine(bytes, maxLine); line > 0)
            why = TooLarge(bytes.size(), maxLine, line);
    }
    if (!why) {
        file.setData(bytes);
        if (!file.open(QIODevice::ReadOnly))
            why = SystemRefusal(EIO);
    }
    if (refusal)
        *refusal = why;
    return !why;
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
        return TooLarge(info.st_size, maxBytes);
    return {};
}

sReadRefusal CheckNameItself(const QString& path, qint64 maxBytes)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? sReadRefusal{} : SystemRefusal(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(info.st_mode);
    if (info.st_size > maxBytes)
        return TooLarge(info.st_size, maxBytes);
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

bool OpenFileToRead(CReadableFile& file, qint64 maxBytes, sReadRefusal* refusal)
{
    return OpenRead(file, maxBytes, NO_FILE_SIZE_LIMIT, refusal);
}

bool OpenTextFileToRead(CReadableFile& file, qint64 maxBytes, sReadRefusal* refusal)
{
    return OpenRead(file, maxBytes, TEXT_LINE_MAX_BYTES, refusal);
}

bool ReadFileInParts(const QString& path, qint64 maxBytes, const std::function<void(QByteArrayView)>& take,
                     sReadRefusal* refusal)
{
    const sReadRefusal why = ReadChecked(path, maxBytes, take);
    if (refusal)
        *refusal = why;
    return !why;
}

DoorStepHook SetDoorStepHook(DoorStepHook hook)
{
    return g_hook.Set(std::move(hook));
}

void AtDoorStep(EDoorStep step)
{
    g_hook(step);
}

QString ReadRefusalReason(const sReadRefusal& refusal)
{
    switch (refusal.cause) {
    case EUnreadCause::System: return FileErrorText(refusal.error);
    case EUnreadCause::NotRegular:
        return refusal.error != 0 ? FileErrorText(refusal.error) : LoadLangString(IDS_NOT_A_REGULAR_FILE);
    case EUnreadCause::Grows: return LoadLangString(IDS_FILE_GROWS_WHILE_READ);
    case EUnreadCause::Shrinks: return LoadLangString(IDS_FILE_SHRINKS_WHILE_READ);
    case EUnreadCause::NameNotUtf8: return LoadLangString(IDS_FILE_NAME_NOT_UTF8);
    }
    return {};
}

QString ReadRefusalMessage(const QString& path, const sReadRefusal& refusal)
{
    if (refusal.kind != EReadRefusal::TooLarge)
        return Sprintf(LoadLangString(IDS_FILE_NOT_READ), path, refusal.reason);
    if (refusal.line > 0)
        return Sprintf(LoadLangString(IDS_FILE_LINE_TOO_LONG), path, refusal.line, FileSizeText(refusal.maxBytes));
    if (refusal.size < 0)
        return Sprintf(LoadLangString(IDS_FILE_GIVES_TOO_MUCH), path, FileSizeText(refusal.maxBytes));
    return FileTooLargeMessage(path, refusal.size, refusal.maxBytes);
}

QString ReadRefusalMessage(const QString& path, const sReadRefusal& refusal, const QString& heading)
{
    if (refusal.kind == EReadRefusal::TooLarge)
        return ReadRefusalMessage(path, refusal);
    return heading + u'\n' + refusal.reason;
}
