/*
 * Fills a table of texts from tab-separated lines. AddFolder takes a folder's *.tsv files in name
 * order and passes the bytes of each to AddFile, which splits them into lines, reads the id and
 * stores the unescaped text. An id met again replaces the earlier text, so the later file wins.
 */
#include "core/util/StringTable.h"

#include "core/util/ReadableFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// The name column of the German tables: "IDS_" and upper-case letters, digits, '_'.
bool IsIdName(QStringView field)
{
    if (!field.startsWith(u"IDS_"))
        return false;
    return std::all_of(field.begin(), field.end(),
                       [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'; });
}

QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash takes the next character with it, so a doubled one before 'n' gives a
        // backslash and an 'n', not a line feed. One at the very end stays.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

QStringList CStringTable::AddFile(const QByteArray& contents, const QString& name)
{
    QStringList problems;
    const QStringList lines = QString::fromUtf8(contents).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // A line with no tab, or with a tab as its first character, leaves ok false and is
        // reported as bad.
        const unsigned id = tab > 0 ? line.left(tab).toUInt(&ok) : 0;
        if (!ok) {
            problems << QStringLiteral("%1:%2").arg(name).arg(n + 1);
            continue;
        }
        QStringView text = line.mid(tab + 1);
        const qsizetype nameTab = text.indexOf(u'\t');
        // A text whose part before its first tab is not such a name keeps that part and the tab.
        if (nameTab > 0 && IsIdName(text.left(nameTab)))
            text = text.mid(nameTab + 1);
        m_texts.insert(id, Unescape(text));
    }
    return problems;
}

bool CStringTable::AddFolder(const QString& folder, QStringList* problems)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    bool any = false;
    for (const QString& file : files) {
        CReadableFile f(dir.filePath(file));
        // A file that does not open adds no problem line and does not count for the result.
        if (!OpenTextFileToRead(f, STRING_TABLE_FILE_MAX_BYTES))
            continue;
        any = true;
        const QStringList bad = AddFile(f.data(), dir.filePath(file));
        if (problems)
            *problems << bad;
    }
    return any;
}
