#pragma once
// Reads PDF files back with poppler's tools, so tests check what another reader sees.
#include "support/ToolRun.h"

#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pdftools {

// The tool's standard output; empty when it could not run or failed.
inline QString Run(const QString& tool, const QStringList& arguments)
{
    const sRunResult run = RunProgram(tool, arguments);
    return run.exitCode == 0 ? run.Text() : QString();
}

// What the tool says on its error output (poppler's warnings about a file); empty when all
// is well, "(did not run)" when it could not run.
inline QString Complaints(const QString& tool, const QStringList& arguments)
{
    const sRunResult run = RunProgram(tool, arguments);
    return run.exitCode < 0 ? QStringLiteral("(did not run)") : QString::fromUtf8(run.errors);
}

inline QString Text(const QString& pdf)
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// One field of pdfinfo, e.g. "Pages" or "Page size".
inline QString Info(const QString& pdf, const QString& field)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

struct sImageEntry
{
    int page = 0;
    QString type; // "image" or "smask"
    int width = 0;
    int height = 0;
    int object = 0; // the number of the picture's object in the file
};

// The entries of "pdfimages -list".
inline QList<sImageEntry> Images(const QString& pdf)
{
    QList<sImageEntry> entries;
    const QStringList lines = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    for (const QString& line : lines.mid(2))
    {
        const QStringList f = line.simplified().split(u' ');
        if (f.size() < 11)
            continue;
        entries.append({f[0].toInt(), f[2], f[3].toInt(), f[4].toInt(), f[10].toInt()});
    }
    return entries;
}

// Page 1 rendered at the resolution (pixels per inch).
inline QImage Render(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

// The words of every page in order with their boxes in points from their page's top-left
// corner (pdftotext -bbox), as "word" -> box.
inline QList<QPair<QString, QRectF>> Words(const QString& pdf)
{
    QList<QPair<QString, QRectF>> words;
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();)
    {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

} // namespace pdftools
