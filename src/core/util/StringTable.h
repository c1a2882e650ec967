#pragma once
// A table of texts by string id, read from UTF-8 files of "id<TAB>text" lines; the
// compiled-in German tables name each id too: "id<TAB>IDS_NAME<TAB>text" (the name is
// for the generated headers and skipped here). In texts, \n, \t and \\ stand for a line feed, a tab and a backslash; '#' starts a comment line.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A larger language file is refused unread: each of the program's takes a few kilobytes.
constexpr qint64 STRING_TABLE_FILE_MAX_BYTES = 4 * 1024 * 1024;

class CStringTable
{
public:
    // Adds the lines of one file's contents; returns one message per bad line ("name:line").
    QStringList AddFile(const QByteArray& contents, const QString& name);
    // Adds every *.tsv file of a folder that may be read (core/util/ReadableFile.h); false when
    // the folder holds none.
    bool AddFolder(const QString& folder, QStringList* problems = nullptr);

    QString Text(unsigned id) const { return m_texts.value(id); }
    bool Contains(unsigned id) const { return m_texts.contains(id); }
    const QHash<unsigned, QString>& Texts() const { return m_texts; }

private:
    QHash<unsigned, QString> m_texts;
};
