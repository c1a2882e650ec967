#pragma once
// The line rules shared by version and overlay files.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A larger version or overlay file is refused unread: a version of the program's own
// catalogue takes about 30 KB, an overlay half of that.
constexpr qint64 CATALOGUE_FILE_MAX_BYTES = 16 * 1024 * 1024;
// A larger cache of the catalogue in the settings folder is taken for none: it holds what
// the version files hold, in about as many bytes.
constexpr qint64 CATALOGUE_CACHE_MAX_BYTES = 64 * 1024 * 1024;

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
