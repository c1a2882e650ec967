#pragma once
// The search for a body's data file: "*<body number>*.txt" ("*.txt" for an empty number)
// below the base directory, down to the search depth.
#include <QString>

struct sBodyDataSearch
{
    QString file;       // the file when exactly one matched, else empty
    int count = 0;      // how many files matched
    QString bestFolder; // the folder that held the most matches; empty without any
};

QString BodyDataPattern(const QString& bodyNumber);
sBodyDataSearch FindBodyDataFile(const QString& baseDir, int depth, const QString& bodyNumber);
