#pragma once
// Text files in every encoding the program uses: byte-order marks, whole-file readers,
// line readers over an open file, writers, and the search for a line. The functions
// work on a device opened by the caller and never open or close it (FindLineInFile aside).
// A line ends at a line feed, which is not part of it.
#include "core/util/ReadableFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// True when the next two bytes are FF FE (the device then stands after them); otherwise
// the device goes back to its start.
bool ReadUtf16Bom(QIODevice& file);
// True when the next three bytes are EF BB BF; otherwise the device goes back to its start.
bool SkipUtf8Bom(QIODevice& file);
bool WriteUtf16Bom(QIODevice& file);
bool WriteUtf8Bom(QIODevice& file);

// Reads from the current position to the end into buffer (always followed by a zero byte);
// length is the device's size. Returns the number of bytes read.
qint64 ReadFileToBuffer(QIODevice& file, QByteArray& buffer, qint64& length);
// What a whole-file reader found. A zero byte is no text: a file holding one is damaged (a
// crash while it was written can leave its tail zeroed, and a zero after a line feed would
// otherwise leave a text that ends with a whole line). On Damaged the text holds what came
// before the first zero, for callers that show what they can.
enum class ETextRead { Read, Unreadable, Damaged };
// The UTF-16LE characters from the current position to the end; an odd last byte is
// ignored. Unreadable (and an empty text) when the device cannot be read.
ETextRead ReadUtf16File(QIODevice& file, QString& text);
// The whole file (device at its start) converted from the code page. An empty file or a
// short read gives an empty text and Unreadable.
ETextRead ReadTextFileCp(QIODevice& file, QString& text, int codePage);

// One line in a code page; every CR byte is dropped. True when a line feed was met or the
// end came after at least one byte that is not a CR; false at the end with nothing read,
// leaving line as it was. A zero byte ends the text of the line.
bool ReadLineCp(QIODevice& file, int codePage, QString& line);
bool ReadLineUtf8(QIODevice& file, QString& line);
// One UTF-16LE line; every CR is dropped. True only when the line ended with a line feed;
// at the end of the file line holds what was read and the result is false.
bool ReadLineUtf16(QIODevice& file, QString& line);

// Writers add no line ends. WriteTextCp converts without best-fit substitutes; characters
// the code page cannot hold become defaultChar ('?' when 0) and set *usedDefault (not for
// UTF-8). Each returns false when the device refused the bytes.
bool WriteTextCp(QIODevice& file, int codePage, QStringView text, char defaultChar = 0,
                 bool* usedDefault = nullptr);
bool WriteTextUtf8(QIODevice& file, QStringView text);
bool WriteTextUtf16(QIODevice& file, QStringView text);

// Write the whole file as UTF-8 or UTF-16LE after its byte-order mark, atomically: the file
// there keeps what it held unless the new one is complete on the disk. False on failure,
// with the reason in error when given.
bool SaveUtf8File(const QString& path, QStringView text, QString* error = nullptr);
bool SaveUtf16File(const QString& path, QStringView text, QString* error = nullptr);

// The first line of a file (UTF-16 when it starts with FF FE, else the ANSI code page)
// that contains text, case-sensitive. False when the file is refused (core/util/ReadableFile.h:
// larger than maxBytes, or no regular file), no line holds the text, or the text is null.
bool FindLineInFile(const QString& path, const QString& text, qint64 maxBytes, QString* line = nullptr);
