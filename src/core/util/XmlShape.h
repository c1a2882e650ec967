#pragma once
// What an XML file of this program can be, checked on its bytes before the parser reads
// them. The parser (libxml2 2.9) compares every attribute of a start tag, and every
// attribute a file declares for an element, with the ones before it: an element with
// 50,000 attributes takes half a minute to load, one with 200,000 more than a quarter of an
// hour, and a thousand declared ID attributes several seconds. A damaged file of that shape
// would freeze the program, so the loader refuses it as damaged instead.
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The element of ours with the most attributes carries about a dozen (a plot list in five
// languages); a thousand leaves room for any hand-written workflow page.
constexpr int XML_MAX_ATTRIBUTES = 1000;
// The largest files of ours are site files: 64 meters with their value and plot lists. One
// whose value list and plot list each name every catalogue value of every meter takes
// 2.9 MB, so 32 MB leave room for ten times that, far beyond any real site, while the
// parser's tree of a file this size still fits in memory.
constexpr qint64 XML_MAX_FILE_BYTES = 32 * 1024 * 1024;

struct sXmlShapeProblem
{
    QString message; // empty when the file can be one of ours
    int line = 0;    // the line where the problem lies, 0 for the whole file
};

// Why a file of these bytes cannot be a file of ours. The characters are read as the parser
// reads them: UTF-8, UTF-16 or UTF-32 as found by the first bytes, or the encoding the XML
// declaration names; an encoding the program cannot convert is a problem too. A file of
// ours declares no attributes and no parameter entities, which could declare them unseen.
sXmlShapeProblem XmlShapeProblem(QByteArrayView bytes);
