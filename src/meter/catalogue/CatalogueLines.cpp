/*
 * Cuts file text into lines and a line into trimmed columns, without judging their content.
 */
#include "meter/catalogue/CatalogueLines.h"

QList<QByteArray> SplitCatalogueLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    qsizetype end = text.indexOf('\0');
    if (end < 0)
        end = text.size();
    qsizetype start = 0;
    while (start < end) {
        const qsizetype lf = text.indexOf('\n', start);
        // An LF beyond the zero byte no longer counts.
        if (lf < 0 || lf >= end)
            break;
        qsizetype stop = lf;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.append(text.mid(start, stop - start));
        start = lf + 1;
    }
    return lines;
}

QStringList SplitCatalogueColumns(const QString& line)
{
    QStringList columns = line.split(QLatin1Char(';'));
    for (QString& c : columns)
        c = c.trimmed();
    // Only one leading column goes, and only after trimming: " ;a" gives "a", but ";;a" gives an
    // empty column and "a".
    if (!columns.isEmpty() && columns.first().isEmpty())
        columns.removeFirst();
    return columns;
}
