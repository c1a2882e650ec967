#pragma once
// The point files of the curve correction: one calibration point per line,
//   "<flow> m3/h;<error>", "<flow> acfh;<error>" or "<flow>;<error>" (in the input unit),
// numbers with either decimal separator. Written as UTF-16LE after FF FE, LF line ends,
// numbers under the runtime locale, flows in the input unit. A file without the BOM is read
// in the ANSI code page.
#include "core/config/curvecorr/CurvePoints.h"

#include <QIODevice>
#include <QString>

// A larger value in a file rejects it.
constexpr double POINT_FILE_MAX_VALUE = 1e20;

// What reading the points of a text found; only Read takes them.
enum class EPointText { Read, Empty, EndsInsideLine, Invalid };

// Reads the lines of the text (each ending with LF; a CR before it is dropped; a TAB stands
// for ';'). Every line must be a point with nothing but white space after it; text after the
// last LF is a line the file was cut in. Anything but Read refuses the whole text and leaves
// points as they were. Accepted points come sorted by flow.
EPointText LoadPointsText(QString text, bool inputAcfh, CMpArr& points);

// The file text of the points in their order.
QString BuildPointFileText(const CMpArr& points, bool inputAcfh);

// The whole file as text; false when it cannot be opened or read (errno tells why). An
// empty file gives an empty text and true; a UTF-16 file that ends in half a character ends
// its text with U+FFFD.
bool ReadPointFile(const QString& path, QString& text);
// The same from a device opened by the caller, at its start.
bool ReadPointText(QIODevice& device, QString& text);
// Writes FF FE and the text as UTF-16LE, replacing the file only when all of it is on the
// disk; false otherwise, with the reason in error when given.
bool SavePointFile(const QString& path, const QString& text, QString* error = nullptr);
