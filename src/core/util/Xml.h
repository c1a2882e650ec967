#pragma once
// Every XML file of the program is read and written through these functions over the
// libxml2 tree. Element and attribute names are UTF-8 (ASCII); texts are wide and
// converted at this boundary. Stored forms: integers "%d"/"%u", doubles "%lf" always
// with '.', read with either separator; element booleans exactly "true"/"false".
// Trees made by XmlNewElement or returned by XmlLoadFile belong to the caller (free them
// with xmlFreeNode, or hold them in an XmlNodeOwner); XmlSaveFile takes its element over.
#include "core/util/ReadableFile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <libxml/tree.h>
#include <memory>

class QObject;

struct XmlNodeFree
{
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using XmlNodeOwner = std::unique_ptr<xmlNode, XmlNodeFree>;

// Reading: each returns false and leaves its output untouched when the value is absent
// or does not parse.
xmlNode* XmlFindChild(const xmlNode* element, const char* name);  // first child element of that name
int XmlCompareName(const xmlNode* element, const char* name);     // like strcmp: -1, 0, 1
// The text content of the first child of that name, or of the element itself for a null
// name. An empty child gives true and an empty text.
bool XmlGetChildText(const xmlNode* element, const char* name, QString& text);
bool XmlGetChildInt(const xmlNode* element, const char* name, int& value);       // leading blanks allowed, rest ignored
bool XmlGetChildUInt(const xmlNode* element, const char* name, unsigned& value); // a '-' means not set
// As XmlGetChildInt, the number then limited to lowest..highest (a file's number taken
// only as far as the program can use it).
bool XmlGetChildIntClamped(const xmlNode* element, const char* name, int& value, int lowest, int highest);
bool XmlGetChildDouble(const xmlNode* element, const char* name, double& value);
bool XmlGetChildBool(const xmlNode* element, const char* name, bool& value);
QString XmlGetAttr(const xmlNode* element, const char* name);  // empty when absent
// True when present; value is whether it equals "true" ignoring case.
bool XmlGetAttrBool(const xmlNode* element, const char* name, bool& value);
// True only when the value is exactly one whole number.
bool XmlGetAttrInt(const xmlNode* element, const char* name, int& value);

// Writing: each returns the new node or attribute, null when the parent or name is null.
// Characters that XML cannot hold become U+FFFD, so a saved file always reads back.
xmlNode* XmlNewElement(const char* name);
xmlNode* XmlAddChild(xmlNode* parent, const char* name);
xmlNode* XmlAddChildText(xmlNode* parent, const char* name, QStringView text);
xmlNode* XmlAddChildInt(xmlNode* parent, const char* name, int value);
xmlNode* XmlAddChildUInt(xmlNode* parent, const char* name, unsigned value);
xmlNode* XmlAddChildDouble(xmlNode* parent, const char* name, double value);
xmlNode* XmlAddChildBool(xmlNode* parent, const char* name, bool value);
// Adds an attribute; an attribute of that name already there takes the new value, since
// a repeated attribute would make the file unreadable.
xmlAttr* XmlAddAttr(xmlNode* element, const char* name, QStringView value);
xmlAttr* XmlAddAttrA(xmlNode* element, const char* name, QByteArrayView utf8Value);
xmlAttr* XmlAddAttrInt(xmlNode* element, const char* name, int value);
xmlAttr* XmlSetAttr(xmlNode* element, const char* name, QStringView value);

// What the program takes of one kind of its XML files: the largest file, and the most
// elements and attributes together. Each reader names its kind's limits beside it, with
// the reason: each fits what the program writes of that kind, with room. The parser's work
// and memory grow with the elements and attributes (a few microseconds and a few hundred
// bytes each): a file of millions would hold the window for seconds and the memory for
// gigabytes before it could be refused.
struct sXmlLimits
{
    qint64 maxBytes;
    int maxNodes;
};

// The root element of the file as a free-standing copy, or null when the file is missing
// or not well-formed; with showErrors the user sees the path, the line and the parser's
// message. Nothing outside the file is ever fetched (no network, no external entities).
// A file beyond the limits, or of a shape none of ours has, is refused before the parser
// reads it (a larger file before it is read at all); so is one that is there but cannot be
// read (core/util/ReadableFile.h). The reason, which names the file, goes to refusal when
// given, and is shown with showErrors; unread, when given, says why the file was not read
// at all (None when it was read).
xmlNode* XmlLoadFile(const QString& path, const sXmlLimits& limits, QObject* parent, bool showErrors,
                     QString* refusal = nullptr, sReadRefusal* unread = nullptr);
// Saves the element as the root of a new document (version "1.0", UTF-8, indented),
// replacing the file atomically once every byte is on the disk; the element is freed in
// every case. False, with the reason in error when given, when the file could not be
// written (the old file is then left as it was).
bool XmlSaveFile(const QString& path, xmlNode* element, QString* error = nullptr);
// The UTF-8 serialisation (indented) of the element's first child node with its subtree;
// empty when the element has no child.
QByteArray XmlNodeToString(const xmlNode* element);
// The same of the node itself with its subtree; empty for none.
QByteArray XmlTreeToString(const xmlNode* node);
