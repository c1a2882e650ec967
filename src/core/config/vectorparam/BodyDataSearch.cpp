/*
 * Looks for a body's data file by a wildcard pattern and names a file only when the match is
 * unique.
 */
#include "core/config/vectorparam/BodyDataSearch.h"

#include "core/util/FileUtils.h"

QString BodyDataPattern(const QString& bodyNumber)
{
    const QString any = QStringLiteral("*.txt");
    return bodyNumber.isEmpty() ? any : u'*' + bodyNumber + any;
}

sBodyDataSearch FindBodyDataFile(const QString& baseDir, int depth, const QString& bodyNumber)
{
    sBodyDataSearch search;
    int bestCount = 0;
    const QString last = FindFileRecursive(search.count, bestCount, search.bestFolder, baseDir, depth,
                                           BodyDataPattern(bodyNumber));
    // With several matches file stays empty, while count and bestFolder still tell what was found.
    if (search.count == 1)
        search.file = last;
    return search;
}
