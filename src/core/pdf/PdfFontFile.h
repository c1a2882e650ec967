#pragma once
// Finds the installed TrueType file of a face through fontconfig. "Arial" and "Arial Unicode
// MS Standard" are asked for as "Arial", which fontconfig gives as Liberation Sans (same
// metrics, with Cyrillic and Polish letters); any other face not installed gets
// fontconfig's nearest substitute.
#include <QByteArray>
#include <QString>

struct sFontFile
{
    QByteArray path;  // empty when nothing was found
    int index = 0;    // the face within a collection file
};

sFontFile FindFontFile(const QString& face, bool bold);
// The family asked of fontconfig for a face name.
QString FontFamilyForFace(const QString& face);
