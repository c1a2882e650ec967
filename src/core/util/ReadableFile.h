#pragma once
// Every file the program did not write itself (what the user picks, what the settings name,
// what lies in the data folders) is read through this one door. A name can lead anywhere: to
// a pipe whose open waits for a writer that never comes, to a device that gives bytes without
// end, to a folder, to a file far larger than the program ever writes one of its kind, or to
// one whose size does not tell its length (another program still writes it; a file of the
// system's, or of some network and FUSE file systems, says 0 and gives bytes without end).
// Only a regular file (after links) is opened, without waiting, and it is read no further
// than its kind's limit whatever its size said: a refusal comes at once, with its reason.
#include "core/util/TestHook.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <limits>

// For a file of no kind with a limit: its size alone refuses nothing.
inline constexpr qint64 NO_FILE_SIZE_LIMIT = std::numeric_limits<qint64>::max();

// The longest line a text file of the program's kinds may hold: the longest the program writes
// (a log row of every value) is about 9 KB. A longer one is no line of such a file, and its
// conversion alone would take several times its size.
inline constexpr qint64 TEXT_LINE_MAX_BYTES = 1024 * 1024;

enum class EReadRefusal
{
    None,
    // Nothing is there, or a link leads nowhere.
    Missing,
    // Something is there that cannot be read: no regular file (a pipe, a device, a folder),
    // one the system refuses (no permission), one that grows or shrinks while it is read, or
    // a name that cannot name a file. Nothing says it is damaged.
    Unreadable,
    // A file larger than its kind's limit, or holding a line longer than a line's.
    TooLarge,
};

// Why something that is there is not read (Unreadable, and Missing: the system's reason).
enum class EUnreadCause
{
    System,
    NotRegular,
    // It gave more than its size said at the open: another program is still writing it.
    Grows,
    // It ended before the size it had at the open: another program cut it meanwhile.
    Shrinks,
    // A name with bytes that are not UTF-8: the name the program holds of it names nothing.
    NameNotUtf8,
};

struct sReadRefusal
{
    EReadRefusal kind = EReadRefusal::None;
    // Missing, Unreadable: why, in the program's language ("Permission denied", "not a
    // regular file", "Is a directory"), without the file's name.
    QString reason;
    // TooLarge: the file's size (-1 where its size said 0 and it gave more than the limit)
    // and the limit of its kind; for a line too long, its number and the limit of a line.
    qint64 size = 0;
    qint64 maxBytes = 0;
    qint64 line = 0;
    // Missing, Unreadable: the system's error number behind the reason (EISDIR for a folder),
    // 0 for the causes of the program's own.
    int error = 0;
    EUnreadCause cause = EUnreadCause::System;

    explicit operator bool() const { return kind != EReadRefusal::None; }
};

// A file read through the door: its bytes, read whole at the open, as a device to read
// from. Nothing a reader does with it touches the file again.
class CReadableFile : public QBuffer
{
public:
    explicit CReadableFile(const QString& path) : m_path(path) {}
    const QString& Path() const { return m_path; }

private:
    QString m_path;
};

// What a reader would meet at the path: nothing refused when it is a regular file (after
// links) this process may read, of at most maxBytes. Opens nothing that is not a regular file,
// and what it opens it opens without waiting. Reads nothing.
sReadRefusal CheckFileToRead(const QString& path, qint64 maxBytes);

// What stands at the name itself (a link is not followed), looked at without opening
// anything: nothing refused where nothing is there (Missing is no refusal here) or a regular
// file of at most maxBytes. For a name that something else opens in its own way (a lock).
sReadRefusal CheckNameItself(const QString& path, qint64 maxBytes);

// The same check of a file already open at the handle (left open): its kind and size.
sReadRefusal CheckOpenFile(int handle, qint64 maxBytes);

// Reads the file at file.Path() after that check, at most maxBytes of it, and opens the
// device on its bytes. The open file is the one checked (a name changed between the look
// and the open is caught). A file that gives more than its size said, or more than maxBytes,
// or that ends before its size at the open, is refused. False, with the refusal when given,
// when it is not opened.
bool OpenFileToRead(CReadableFile& file, qint64 maxBytes, sReadRefusal* refusal = nullptr);
// The same for a text file: a line longer than TEXT_LINE_MAX_BYTES refuses it too.
bool OpenTextFileToRead(CReadableFile& file, qint64 maxBytes, sReadRefusal* refusal = nullptr);

// Reads the file in the same way part by part, handing each part to take, for a reader
// that need not hold the whole file. What it took stands for the file only when it returns
// true; false, with the refusal when given, as OpenFileToRead.
bool ReadFileInParts(const QString& path, qint64 maxBytes, const std::function<void(QByteArrayView)>& take,
                     sReadRefusal* refusal = nullptr);

// The reason of a Missing or Unreadable refusal in the program's language as it is now, for a
// refusal kept from before the language was chosen.
QString ReadRefusalReason(const sReadRefusal& refusal);

// The sentence for the user, naming the file: why it was not read.
QString ReadRefusalMessage(const QString& path, const sReadRefusal& refusal);
// A reader's own message for a file it could not open (heading, which names the file) with
// the reason on a line of its own; for a file too large for its kind, the size message.
QString ReadRefusalMessage(const QString& path, const sReadRefusal& refusal, const QString& heading);

// The steps of the doors at which another program may change what they open or read: a
// test makes it happen there on purpose.
enum class EDoorStep
{
    // A name was looked at and is about to be opened (to read, or to write into).
    Looked,
    // A part of the file was read and is about to be checked.
    PartRead,
};
using DoorStepHook = CTestHook<EDoorStep>::Hook;
// For tests: installs the hook that each door calls at each step, none by default; returns
// the one installed before.
DoorStepHook SetDoorStepHook(DoorStepHook hook);
// Called by the doors at each step.
void AtDoorStep(EDoorStep step);
