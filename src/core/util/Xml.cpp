/*
 * Reads and writes single values on a libxml2 tree. The typed readers fetch their text through
 * XmlGetChildText or XmlGetAttr and parse it afterwards. The typed child writers format their
 * value and hand it to XmlAddChildText, while the attribute writers meet in PutAttr. Text from
 * callers passes SafeUtf8 on its way into the tree, and strings that libxml2 allocates are freed
 * in TakeText. No state is kept between calls.
 */
#include "core/util/Xml.h"

#include "core/platform/Format.h"
#include "core/util/Numbers.h"
#include "core/util/Scan.h"

#include <algorithm>
#include <cstring>

namespace {

const xmlChar* Name(const char* name)
{
    return reinterpret_cast<const xmlChar*>(name);
}

// Takes ownership: the text must be a string allocated by libxml2 and must not be used after the
// call. Null gives an empty string.
QString TakeText(xmlChar* text)
{
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

// The gaps between the ranges shut out the surrogates 0xD800 to 0xDFFF, 0xFFFE and 0xFFFF, and the
// control characters other than tab, line feed and carriage return.
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// UTF-8 that an XML file can hold: broken surrogates and characters outside XML 1.0
// become U+FFFD.
QByteArray SafeUtf8(QStringView text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A proper pair is copied whole, and ++i steps over its second half. D83D DE00 is kept,
        // while D83D alone becomes one U+FFFD.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
        } else if (!c.isSurrogate() && IsXmlChar(c.unicode())) {
            safe += c;
        } else {
            safe += QChar(QChar::ReplacementCharacter);
        }
    }
    return safe.toUtf8();
}

// The pointer lives only as long as the array. A temporary passed here lasts until the end of the
// calling expression, which is enough because libxml2 copies the text.
const xmlChar* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

// xmlSetProp replaces the value of an existing attribute, so XmlAddAttr and XmlSetAttr act alike.
// It takes the value unescaped; escaping happens when the tree is written out.
xmlAttr* PutAttr(xmlNode* element, const char* name, const QByteArray& utf8)
{
    if (!element || !name)
        return nullptr;
    return xmlSetProp(element, Name(name), Bytes(utf8));
}

} // namespace

xmlNode* XmlFindChild(const xmlNode* element, const char* name)
{
    if (!element || !name)
        return nullptr;
    for (xmlNode* child = element->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(child->name), name) == 0)
            return child;
    return nullptr;
}

int XmlCompareName(const xmlNode* element, const char* name)
{
    // A missing element or name counts as "", so it sorts before any real name and two missing
    // ones compare equal.
    const char* own = (element && element->name) ? reinterpret_cast<const char*>(element->name) : "";
    const int result = std::strcmp(own, name ? name : "");
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool XmlGetChildText(const xmlNode* element, const char* name, QString& text)
{
    const xmlNode* node = name ? XmlFindChild(element, name) : element;
    if (!node)
        return false;
    // The content is the joined text of the whole subtree: <a>x<b>y</b></a> gives "xy" for a.
    text = TakeText(xmlNodeGetContent(node));
    return true;
}

bool XmlGetChildInt(const xmlNode* element, const char* name, int& value)
{
    QString text;
    return XmlGetChildText(element, name, text) && CScanner(text).Int(value);
}

bool XmlGetChildIntClamped(const xmlNode* element, const char* name, int& value, int lowest, int highest)
{
    // Parsed into a local first, so a failure leaves value alone instead of setting it to a bound.
    // With 0..100 a stored 250 gives 100. lowest must not exceed highest, as std::clamp requires.
    int number = 0;
    if (!XmlGetChildInt(element, name, number))
        return false;
    value = std::clamp(number, lowest, highest);
    return true;
}

bool XmlGetChildUInt(const xmlNode* element, const char* name, unsigned& value)
{
    QString text;
    // Trimmed only for the sign test, so " -5" is refused before the scanner sees it.
    if (!XmlGetChildText(element, name, text) || text.trimmed().startsWith(u'-'))
        return false;
    return CScanner(text).UInt(value);
}

bool XmlGetChildDouble(const xmlNode* element, const char* name, double& value)
{
    QString text;
    return XmlGetChildText(element, name, text) && ScanDoubleAnySeparator(text, value);
}

bool XmlGetChildBool(const xmlNode* element, const char* name, bool& value)
{
    QString text;
    // The text must match exactly: "True" or " true" fails here, although XmlGetAttrBool accepts
    // "True".
    if (!XmlGetChildText(element, name, text) || (text != u"true" && text != u"false"))
        return false;
    value = text == u"true";
    return true;
}

QString XmlGetAttr(const xmlNode* element, const char* name)
{
    if (!element || !name)
        return {};
    xmlChar* value = xmlGetProp(element, Name(name));
    return value ? TakeText(value) : QString();
}

bool XmlGetAttrBool(const xmlNode* element, const char* name, bool& value)
{
    // XmlGetAttr returns an empty string both for an absent and for an empty attribute; xmlHasProp
    // tells them apart. An empty attribute therefore gives true with value false.
    if (!element || !name || !xmlHasProp(element, Name(name)))
        return false;
    value = XmlGetAttr(element, name).compare(u"true", Qt::CaseInsensitive) == 0;
    return true;
}

bool XmlGetAttrInt(const xmlNode* element, const char* name, int& value)
{
    if (!element || !name || !xmlHasProp(element, Name(name)))
        return false;
    const QString text = XmlGetAttr(element, name);
    CScanner scan(text);
    int number = 0;
    // "12px" scans as 12 but fails at AtEnd, which is why the number goes to a local and reaches
    // value only afterwards.
    if (!scan.Int(number) || !scan.AtEnd())
        return false;
    value = number;
    return true;
}

xmlNode* XmlNewElement(const char* name)
{
    return name ? xmlNewNode(nullptr, Name(name)) : nullptr;
}

xmlNode* XmlAddChild(xmlNode* parent, const char* name)
{
    // The new element belongs to the parent's tree and is freed with it. Without a namespace of
    // its own it takes over the parent's.
    return (parent && name) ? xmlNewChild(parent, nullptr, Name(name), nullptr) : nullptr;
}

xmlNode* XmlAddChildText(xmlNode* parent, const char* name, QStringView text)
{
    // xmlNewTextChild escapes '&', '<' and '>' itself, so any text reads back unchanged.
    return (parent && name) ? xmlNewTextChild(parent, nullptr, Name(name), Bytes(SafeUtf8(text))) : nullptr;
}

xmlNode* XmlAddChildInt(xmlNode* parent, const char* name, int value)
{
    return XmlAddChildText(parent, name, SprintfC(u"%d", value));
}

xmlNode* XmlAddChildUInt(xmlNode* parent, const char* name, unsigned value)
{
    return XmlAddChildText(parent, name, SprintfC(u"%u", value));
}

xmlNode* XmlAddChildDouble(xmlNode* parent, const char* name, double value)
{
    // "%lf" writes six decimals, so 2.5 is stored as 2.500000, and 0.0000004 becomes 0.000000 and
    // reads back as zero.
    QString text = SprintfC(u"%lf", value);
    text.replace(u',', u'.');
    return XmlAddChildText(parent, name, text);
}

xmlNode* XmlAddChildBool(xmlNode* parent, const char* name, bool value)
{
    return XmlAddChildText(parent, name, value ? u"true" : u"false");
}

xmlAttr* XmlAddAttr(xmlNode* element, const char* name, QStringView value)
{
    return PutAttr(element, name, SafeUtf8(value));
}

xmlAttr* XmlAddAttrA(xmlNode* element, const char* name, QByteArrayView utf8Value)
{
    // Decoding to QString first turns malformed UTF-8 into U+FFFD; SafeUtf8 then replaces the
    // characters XML cannot hold.
    return PutAttr(element, name, SafeUtf8(QString::fromUtf8(utf8Value)));
}

xmlAttr* XmlAddAttrInt(xmlNode* element, const char* name, int value)
{
    // Digits and a minus sign are plain ASCII, so SafeUtf8 is not needed.
    return PutAttr(element, name, QByteArray::number(value));
}

xmlAttr* XmlSetAttr(xmlNode* element, const char* name, QStringView value)
{
    return PutAttr(element, name, SafeUtf8(value));
}
