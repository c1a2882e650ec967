/*
 * Cuts text into lines, and a line into columns that own their characters.
 */
#include "core/meter/catalogue/CatalogueLines.h"
#include "core/util/LineBuffer.h"
#include "core/util/StringUtils.h"

QStringList ReadCatalogueLines(QByteArrayView text, int codePage)
{
    QStringList lines;
    QString line;
    while (ReadLineMultiByte(text, line, codePage))
        lines.append(line);
    return lines;
}

QStringList SplitCatalogueColumns(const QString& line)
{
    QList<QStringView> pieces;
    SplitInPlace(line, QLatin1Char(';'), pieces);
    QStringList columns;
    // A QStringView owns no characters, so each piece is copied to outlive the line.
    for (QStringView piece : pieces)
        columns.append(piece.toString());
    return columns;
}
