#pragma once
// The line rules shared by version and overlay files.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The error a catalogue file reader raises; the reader of that one file catches it.
struct sCatalogueFileError
{
    QString message;
};

// The lines of a descrambled text in a code page: LF ends a line, a CR right before it is
// dropped, a zero byte ends the text and a last line without LF is not read.
QStringList ReadCatalogueLines(QByteArrayView text, int codePage);

// Splits a line at ';' and trims every column; an empty first column does not count.
QStringList SplitCatalogueColumns(const QString& line);
