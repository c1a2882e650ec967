#pragma once
// Helpers of the shared-function tests: files with given bytes, and iconv-made files.
#include "support/ToolRun.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline QString WriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The UTF-8 text converted by the iconv command into the encoding; empty on failure.
inline QByteArray IconvBytes(const QString& text, const QString& encoding)
{
    const sRunResult iconv = RunProgram(QStringLiteral("iconv"),
                                        {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), encoding},
                                        30000, text.toUtf8());
    return iconv.exitCode == 0 ? iconv.output : QByteArray();
}
