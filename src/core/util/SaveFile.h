#pragma once
// Whole-file writes that replace a file only once the new bytes are on the disk. QSaveFile
// alone misses a write error that shows only when its buffer is flushed at the end (a full
// disk): it would then put an empty or cut file in the old one's place and report success.
#include <QByteArray>
#include <QString>
#include <QStringView>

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

// Flushes the open file, checks that every byte reached the disk, and only then replaces
// the old file (for a moment the new one lies beside it under a side name of this process,
// which a later save of the file removes when a kill left it). False (the old file left as
// it was, the new bytes dropped) on any error, with the reason in error when given.
bool CommitSaveFile(QSaveFile& file, QString* error = nullptr);

// Writes the bytes as the whole new content of the file in the same way. False, with the
// reason in error when given, when the old file was left as it was.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The warning for a save that failed: the file, why, and that the old file is unchanged.
QString SaveFailedMessage(const QString& path, const QString& reason);
