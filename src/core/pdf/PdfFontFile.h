#pragma once
// Finds the installed TrueType file of a face through fontconfig. "Arial" and "Arial Unicode
// MS Standard" are asked for as "Arial", which fontconfig gives as Liberation Sans (same
// metrics, with Cyrillic and Polish letters); any other face not installed gets
// fontconfig's nearest substitute.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The largest font file taken: a font of every script is about 20 MB.
constexpr qint64 FONT_FILE_MAX_BYTES = 64 * 1024 * 1024;

struct sFontFile
{
    QByteArray path;  // empty when nothing was found
    int index = 0;    // the face within a collection file
};

// libharu reads a font from its file by name only: a file that the program's door would not
// read (no regular file, beyond FONT_FILE_MAX_BYTES) counts as none found.
sFontFile FindFontFile(const QString& face, bool bold);
// The family asked of fontconfig for a face name.
QString FontFamilyForFace(const QString& face);
