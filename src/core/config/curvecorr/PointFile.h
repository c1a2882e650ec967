#pragma once
// The point files of the curve correction: one calibration point per line,
//   "<flow> m3/h;<error>", "<flow> acfh;<error>" or "<flow>;<error>" (in the input unit),
// numbers with either decimal separator. Written as UTF-16LE after FF FE, LF line ends,
// numbers under the runtime locale, flows in the input unit. A file without the BOM is read
// in the ANSI code page.
#include "core/config/curvecorr/CurvePoints.h"
#include "core/util/ReadableFile.h"

#include <QIODevice>
#include <QString>

// A larger value in a file rejects it.
constexpr double POINT_FILE_MAX_VALUE = 1e20;

// A larger point file is refused unread. The meter takes at most 12 points, and the
// program writes a point in about 60 bytes: 256 KB hold thousands of points and load in a
// moment, while a file of a million lines would hold the window for seconds.
constexpr qint64 POINT_FILE_MAX_BYTES = 256 * 1024;

// What reading a point file and the points of its text found; only Read takes them.
// Unreadable: the file could not be opened or read (errno tells why). TooLarge: above
// POINT_FILE_MAX_BYTES. OtherEncoding: UTF-16 big-endian, or UTF-16 without its byte-order
// mark. Damaged: a zero byte in the text. Empty: no points. EndsInsideLine: the last line has
// no line feed. Invalid: a line that is not a point.
enum class EPointText { Read, Empty, EndsInsideLine, Invalid, Unreadable, TooLarge, OtherEncoding, Damaged };

// Reads the lines of the text (each ending with LF; a CR before it is dropped; a TAB stands
// for ';'). Every line must be a point with nothing but white space after it; text after the
// last LF is a line the file was cut in. Anything but Read refuses the whole text and leaves
// points as they were. Accepted points come sorted by flow.
EPointText LoadPointsText(QString text, bool inputAcfh, CMpArr& points);

// The file text of the points in their order.
QString BuildPointFileText(const CMpArr& points, bool inputAcfh);

// The whole file as text: Read, or Unreadable, TooLarge, OtherEncoding or Damaged with an
// empty text. An empty file gives an empty text and Read; a UTF-16 file that ends in half a
// character ends its text with U+FFFD. A file refused unopened (core/util/ReadableFile.h)
// gives Unreadable or TooLarge, and the refusal when given.
EPointText ReadPointFile(const QString& path, QString& text, sReadRefusal* refusal = nullptr);
// The same from a device opened by the caller, at its start.
EPointText ReadPointText(QIODevice& device, QString& text);
// Why the points of the file at path were not taken, naming the file, for every result but
// Read and Unreadable (which the system's error text tells).
QString RefusedPointFileMessage(EPointText result, const QString& path);
// Writes FF FE and the text as UTF-16LE, replacing the file only when all of it is on the
// disk; false otherwise, with the reason in error when given.
bool SavePointFile(const QString& path, const QString& text, QString* error = nullptr);
