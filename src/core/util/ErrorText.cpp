/*
 * Turns error numbers into text on three levels: GetErrorText gives English for any number,
 * FileErrorText prefers the program's language for common file errors and falls back to it, and
 * the LastError functions apply it to errno. Since errno is overwritten by later library calls,
 * those functions must be called directly after the failed operation, with nothing in between.
 */
#include "core/util/ErrorText.h"

#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileErrorsTextIds.h"

#include <cerrno>
#include <cstring>

namespace {

struct sSocketError
{
    int code;
    const char* text;
};

// These numbers lie far above the system's own errno values, so the two sets do not collide. The
// table is searched from the front, and its order has no effect on the result.
constexpr sSocketError kSocketErrors[] = {
    {10004, "Interrupted system call"},
    {10009, "Bad file descriptor"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Another winsock call while a blocking function was in progress"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Protocol not available"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection on reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references: can't splice"},
    {10060, "Operation timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network subsystem is unvailable"},
    {10092, "WinSock version is not supported"},
    {10093, "Successful WSAStartup() not yet performed"},
    {10101, "Graceful shutdown in progress"},
    {11001, "No such host is known"},
    {11002, "Host not found, or server failed"},
    {11003, "Unexpected server error encountered"},
    {11004, "Valid name without requested data"},
};

} // namespace

// The system's text is tried first, then the socket table, then the bare number: ENOENT is
// answered by the system, 10061 gives "Connection refused" from the table, and 5000, found in
// neither, gives "Error 5000". Zero is a known code to the C library and yields its text for
// success.
QString GetErrorText(int code)
{
    // The English description, independent of the process locale; null for unknown codes.
    if (const char* system = strerrordesc_np(code))
        return QString::fromUtf8(system);
    for (const sSocketError& error : kSocketErrors)
        if (error.code == code)
            return QString::fromLatin1(error.text);
    return SprintfC(u"Error %d", code);
}

QString FileErrorText(int code)
{
    // Qt's own language tables hold the reasons of a full disk, a missing file, a refused
    // access and too many open files; the others are the C library's English (Qt would take
    // them from strerror, in the desktop's language).
    switch (code) {
    case EDQUOT: return LoadLangString(IDS_ERRNO_QUOTA);
    case EPERM: return LoadLangString(IDS_ERRNO_NOT_PERMITTED);
    case EROFS: return LoadLangString(IDS_ERRNO_READ_ONLY);
    case EIO: return LoadLangString(IDS_ERRNO_IO);
    case EFBIG: return LoadLangString(IDS_ERRNO_TOO_BIG);
    case ENAMETOOLONG: return LoadLangString(IDS_ERRNO_NAME_TOO_LONG);
    case EISDIR: return LoadLangString(IDS_ERRNO_IS_FOLDER);
    case ENOTDIR: return LoadLangString(IDS_ERRNO_NOT_FOLDER);
    case ENOSPC:
    case ENOENT:
    case EACCES:
    // The four codes above share this call, since Qt has translated words for them. A code moved
    // here without such words would come out in the desktop's language.
    case EMFILE: return qt_error_string(code);
    default: return GetErrorText(code);
    }
}

// Reads errno at the moment of the call and does not clear it.
QString GetLastErrorText()
{
    return GetErrorText(errno);
}

QString LastErrorMessageText(const QString& argument, unsigned stringId)
{
    // Saved before the string is loaded, because loading may itself change errno.
    const int code = errno;
    const QString format = LoadLangString(stringId);
    // The error text is added as a second placeholder and filled in the same call, so a percent
    // sign in the argument or in the error text is not taken for a format. The string itself must
    // have its one placeholder for the argument, or the two would shift.
    return code != 0 ? Sprintf(QString(format + QLatin1String("\r%s")), argument, GetErrorText(code))
                     : Sprintf(format, argument);
}

void ShowLastErrorMessage(const QString& argument, unsigned stringId)
{
    // The finished text is passed as an argument and not as the format, so percent signs in a file
    // name stay as they are. It is built before the box opens, while errno still belongs to the
    // failed operation.
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", LastErrorMessageText(argument, stringId));
}
