#pragma once
// The line rules shared by version and overlay files.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The error a catalogue file reader raises; the reader of that one file catches it.
struct sCatalogueFileError
{
    QString message;
};

// Splits a descrambled text into lines: LF ends a line, a CR right before it is dropped,
// the text ends at the first zero byte and a last line without LF is not read.
QList<QByteArray> SplitCatalogueLines(const QByteArray& text);

// Splits a line at ';' and trims every column; an empty first column does not count.
QStringList SplitCatalogueColumns(const QString& line);
