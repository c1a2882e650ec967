#pragma once
// The lines of the meter history file as they stand on disk: what an entry becomes and how
// it is appended. One place, so that a line looked for in the file is the line written.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

struct sKeptWrite;

// A larger meter history is refused unread. An entry takes about a hundred bytes, one per
// write to a meter and per login: 64 MB hold more than half a million, decades of work.
inline constexpr qint64 HISTORY_FILE_MAX_BYTES = 64 * 1024 * 1024;

// The entry's line with its end: "time;meter;operator;message". A line whose fields hold no
// ';' is written as lines always were. In one that does, each field that holds a ';' or a
// '"' is put in quotes, its quotes doubled: every field reads back as written, and the line
// never splits into the four fields of an older line.
QByteArray HistoryLineBytes(const sKeptWrite& entry);

// An entry's fields (time, meter, operator, message) as read from a line of the file: four
// fields split at ';' (blanks at their ends dropped), as lines always were; else a line of
// quoted fields as HistoryLineBytes writes them. Nothing for any other line.
std::optional<std::array<QString, 4>> HistoryLineFields(QStringView line);

// Appends the line to the history at path (a new or empty file gets the header first). False,
// with the reason, when the file did not take all of it.
bool AppendToHistory(const QString& path, const QByteArray& line, QString* why);
