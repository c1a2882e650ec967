#pragma once
// Every file the program did not write itself (what the user picks, what the settings name,
// what lies in the data folders) is opened for reading through this one check. A name can
// lead anywhere: to a pipe whose open waits for a writer that never comes, to a device that
// gives bytes without end, to a folder, or to a file far larger than the program ever writes
// one of its kind. Only a regular file (after links) within its kind's limit is opened, and
// the check never waits, whatever the name leads to: a refusal comes at once, with its reason.
#include <QString>
#include <QtGlobal>
#include <limits>

class QFile;

// For a file of no kind with a limit (a digest of any file): its size alone refuses nothing.
inline constexpr qint64 NO_FILE_SIZE_LIMIT = std::numeric_limits<qint64>::max();

enum class EReadRefusal
{
    None,
    // Nothing is there, or a link leads nowhere.
    Missing,
    // Something is there that cannot be read: no regular file (a pipe, a device, a folder),
    // or one the system refuses (no permission). Nothing says it is damaged.
    Unreadable,
    // A regular file larger than its kind's limit.
    TooLarge,
};

struct sReadRefusal
{
    EReadRefusal kind = EReadRefusal::None;
    // Missing, Unreadable: why, in the program's language ("Permission denied", "not a
    // regular file", "Is a directory"), without the file's name.
    QString reason;
    // TooLarge: the file's size and the limit of its kind.
    qint64 size = 0;
    qint64 maxBytes = 0;
    // Missing, Unreadable: the system's error number behind the reason (EISDIR for a folder),
    // 0 for what is no regular file.
    int error = 0;

    explicit operator bool() const { return kind != EReadRefusal::None; }
};

// What a reader would meet at the path: nothing refused when it is a regular file (after
// links) this process may read, of at most maxBytes. Opens nothing that is not a regular file,
// and what it opens it opens without waiting.
sReadRefusal CheckFileToRead(const QString& path, qint64 maxBytes);

// The same check of a file already open at the handle (left open): its kind and size.
sReadRefusal CheckOpenFile(int handle, qint64 maxBytes);

// Opens the file named by file.fileName() read-only after that check; the open file is the
// one checked (a name changed between the look and the open is caught). False, with the
// refusal when given, when it is not opened. The file is opened from the checked descriptor,
// and Qt keeps no name for such a file: from then on fileName() is empty.
bool OpenFileToRead(QFile& file, qint64 maxBytes, sReadRefusal* refusal = nullptr);

// The reason of a Missing or Unreadable refusal in the program's language as it is now, for a
// refusal kept from before the language was chosen.
QString ReadRefusalReason(const sReadRefusal& refusal);

// The sentence for the user, naming the file: why it was not read.
QString ReadRefusalMessage(const QString& path, const sReadRefusal& refusal);
// A reader's own message for a file it could not open (heading, which names the file) with
// the reason on a line of its own; for a file too large for its kind, the size message.
QString ReadRefusalMessage(const QString& path, const sReadRefusal& refusal, const QString& heading);
