/*
 * Takes lines off the front of a text in memory, one per call. Both readers find the line feed
 * with LineEnd, cut the line before it and move the caller's cursor past it, so a loop can call
 * them until the first false.
 */
#include "core/util/LineBuffer.h"

#include "core/util/CodePage.h"

namespace {

// The position of the line feed that ends the next line, or -1 when the text (up to a
// zero) holds none.
template <typename View, typename Char>
qsizetype LineEnd(View cursor, Char lineFeed, Char zero)
{
    for (qsizetype i = 0; i < cursor.size(); ++i) {
        if (cursor[i] == lineFeed)
            return i;
        // A zero hides line feeds behind it: "ab\0c\n" gives -1, so the reader returns false and
        // its cursor stays at "ab".
        if (cursor[i] == zero)
            return -1;
    }
    return -1;
}

} // namespace

bool ReadLineMultiByte(QByteArrayView& cursor, QString& line, int codePage)
{
    const qsizetype end = LineEnd(cursor, '\n', '\0');
    if (end < 0) {
        line.clear();
        return false;
    }
    QByteArrayView bytes = cursor.first(end);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = CodePageToWide(bytes, codePage);
    cursor = cursor.sliced(end + 1);
    return true;
}

bool ReadLineWide(QStringView& cursor, QString& line)
{
    const qsizetype end = LineEnd(cursor, QChar(u'\n'), QChar(u'\0'));
    if (end < 0) {
        line.clear();
        return false;
    }
    QStringView text = cursor.first(end);
    if (text.endsWith(u'\r'))
        text.chop(1);
    line = text.toString();
    cursor = cursor.sliced(end + 1);
    return true;
}
