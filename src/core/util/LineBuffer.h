#pragma once
// Line readers over text held in memory. The cursor is the rest of the buffer still to
// read; a line is returned only when a line feed follows it, and the cursor then moves
// past that line feed. A zero ends the text, as in a zero-terminated buffer.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Only a CR directly before the line feed is dropped. False, with line emptied and the
// cursor unmoved, when no line feed follows (a rest without one is never returned).
bool ReadLineMultiByte(QByteArrayView& cursor, QString& line, int codePage);
bool ReadLineWide(QStringView& cursor, QString& line);
