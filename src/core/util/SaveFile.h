#pragma once
// Whole-file writes that replace a file only once the new bytes are on the disk. QSaveFile
// alone misses a write error that shows only when its buffer is flushed at the end (a full
// disk): it would then put an empty or cut file in the old one's place and report success.
#include <QByteArray>
#include <QString>

class QSaveFile;

// Flushes the open file, checks that every byte reached the disk, and only then replaces
// the old file. False (the old file left as it was, the new bytes dropped) on any error,
// with the reason in error when given.
bool CommitSaveFile(QSaveFile& file, QString* error = nullptr);

// Writes the bytes as the whole new content of the file in the same way. False, with the
// reason in error when given, when the old file was left as it was.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The warning for a save that failed: the file, why, and that the old file is unchanged.
QString SaveFailedMessage(const QString& path, const QString& reason);
