#pragma once
// Whole-file writes that replace a file only once the new bytes are on the disk. QSaveFile
// alone misses a write error that shows only when its buffer is flushed at the end (a full
// disk): it would then put an empty or cut file in the old one's place and report success.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

class QFile;
class QFileDevice;
class QSaveFile;

// The kind of side name (core/util/SideNames.h) under which a save puts the new file beside
// the old one for a moment.
inline constexpr QStringView SAVE_SIDE_KIND = u"saving";

// Why a write to the file failed; called right after the failed call, while errno still
// holds the system's reason. Qt takes a write that the system cut short (room for part of
// the bytes) for a success of that part and keeps no reason: the system's reason for the
// rest is taken then (a full disk, a quota), and a full disk where Qt kept none.
QString WriteFailure(const QFileDevice& file);

// Whether a save may replace, or write into, what is at the path (after links): nothing, or
// a regular file that this process can read. A device, a pipe or a folder is never written
// over nor replaced (a rename over a link's target would put a file in a device's place),
// nor is a file the program could not read, whose contents it cannot have taken in. False
// with the reason, in the program's language, when given.
bool MaySaveOver(const QString& path, QString* reason = nullptr);

// Opens the save file for writing after that check (Qt would otherwise make its new file
// beside the link's target already). False, with the reason when given, when it did not open.
bool OpenSaveFile(QSaveFile& file, QString* error = nullptr);

// Opens the file named by file.fileName() for a write into it (Append, or WriteOnly with
// Truncate and other flags) after the same check, made again on the open file: what took
// the name's place meanwhile is refused too, and a pipe is never waited for. A file of the
// kernel's own file systems (/proc, /sys) is refused as the system's, not one for data. The file is
// made when it is missing. False, with the reason when given, when it did not open. As with
// OpenFileToRead, the open file keeps no name.
bool OpenFileToWrite(QFile& file, QIODevice::OpenMode mode, QString* reason = nullptr);

// Flushes the open file, checks that every byte reached the disk, and only then replaces
// the old file (for a moment the new one lies beside it under a side name of this process,
// which a later save of the file removes when a kill left it). False (the old file left as
// it was, the new bytes dropped) on any error, with the reason in error when given; also when
// what is at the path may not be saved over (MaySaveOver), looked at again just before the
// new file takes its place.
bool CommitSaveFile(QSaveFile& file, QString* error = nullptr);

// Writes the bytes as the whole new content of the file in the same way. False, with the
// reason in error when given, when the old file was left as it was.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The warning for a save that failed: the file, why, and that the old file is unchanged.
QString SaveFailedMessage(const QString& path, const QString& reason);
