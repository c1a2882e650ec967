#pragma once
// What an XML file of this program can be, checked on its bytes before the parser reads
// them. The parser (libxml2 2.9) compares every attribute of a start tag, and every
// attribute a file declares for an element, with the ones before it: an element with
// 50,000 attributes takes half a minute to load, one with 200,000 more than a quarter of an
// hour, and a thousand declared ID attributes several seconds. A damaged file of that shape
// would freeze the program, so the loader refuses it as damaged instead. So it does a file
// with more elements and attributes than its kind ever holds: the parser's tree of a
// million takes seconds and hundreds of megabytes.
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The element of ours with the most attributes carries about a dozen (a plot list in five
// languages); a thousand leaves room for any hand-written workflow page.
constexpr int XML_MAX_ATTRIBUTES = 1000;

struct sXmlShapeProblem
{
    QString message; // empty when the file can be one of ours
    int line = 0;    // the line where the problem lies, 0 for the whole file
};

// Why a file of these bytes cannot be a file of ours of a kind with at most maxNodes
// elements and attributes together. The characters are read as the parser reads them:
// UTF-8, UTF-16 or UTF-32 as found by the first bytes, or the encoding the XML declaration
// names; an encoding the program cannot convert is a problem too. A file of ours declares
// no attributes and no parameter entities, which could declare them unseen.
sXmlShapeProblem XmlShapeProblem(QByteArrayView bytes, int maxNodes);
