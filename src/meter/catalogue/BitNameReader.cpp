// Reading the status-bit name files (XML).
#include "meter/catalogue/MatrixCatalogue.h"

#include <QFile>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

namespace {

// Lets unique_ptr free the parsed tree through libxml2 on whichever return ReadBitNames takes.
struct sXmlDocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Whitespace and comments between tags are sibling nodes too, so the node type is tested along
// with the name.
bool IsElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The attribute's value; a null text when it is missing.
QString Attribute(xmlNode* node, const char* name)
{
    // xmlGetProp hands out a copy that the caller must release, hence the xmlFree once the text is
    // converted.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return QString();
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// A missing attribute gives a null text, which fails toInt just as a malformed number does; both
// end in the fallback.
int IntAttribute(xmlNode* node, const char* name, int fallback)
{
    bool ok = false;
    const int v = Attribute(node, name).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

QString ElementText(xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    if (!content)
        return QString();
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

// A missing or out-of-range num ends the set and keeps the bits read before it, while an empty
// text skips only its own bit.
void ReadBitElements(CBitNames* set, xmlNode* element, int language)
{
    for (xmlNode* bit = element->children; bit; bit = bit->next) {
        if (!IsElement(bit, "bit"))
            continue;
        const int num = IntAttribute(bit, "num", -1);
        if (num < 0 || num >= kStatusBits)
            return;
        const QString text = ElementText(bit);
        if (text.isEmpty())
            continue;
        if (language == LANG_DE) {
            // German fills the slot of every language, so a bit without a translation still shows
            // a name; a translation read later overwrites only its own slot.
            for (auto& names : set->names)
                names[num] = text;
            if (Attribute(bit, "rot") == u"true")
                set->red[num] = true;
        } else {
            set->names[language][num] = text;
        }
    }
}

} // namespace

// The German file has to be read first: it creates the sets, and the other languages only fill in
// sets that already exist. A file that is absent, empty, malformed or has another root element
// changes nothing.
void CMatrixCatalogue::ReadBitNames(const QString& fileName, int language)
{
    QFile file(m_programDir + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return;
    std::unique_ptr<xmlDoc, sXmlDocFree> doc(xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || !IsElement(root, "bitvalues"))
        return;
    for (xmlNode* element = root->children; element; element = element->next) {
        if (!IsElement(element, "bitnames"))
            continue;
        const QString macro = Attribute(element, "macro");
        const int first = IntAttribute(element, "firstver", 0);
        const int last = IntAttribute(element, "lastver", 65535);
        CBitNames* existing = bitValues.FindExact(macro, first, last);
        // A translation belongs to a set only if macro, first and last version all match;
        // otherwise it is dropped.
        if (language != LANG_DE) {
            if (existing)
                ReadBitElements(existing, element, language);
            continue;
        }
        // The first German definition of a macro and version range wins; a repeat is ignored.
        if (existing)
            continue;
        int pathPosition = -1;
        if (Attribute(element, "mult") == u"path") {
            // Position of the last '0' in the macro name: "AB0C0" gives 4. A path macro without a
            // '0' is skipped.
            pathPosition = static_cast<int>(macro.lastIndexOf(u'0'));
            if (pathPosition < 0)
                continue;
        }
        auto* set = new CBitNames;
        set->macro = macro;
        set->firstVersion = first;
        set->lastVersion = last;
        set->pathPosition = pathPosition;
        // Only the exact text "false" clears the flag; a missing attribute leaves it set.
        set->status = Attribute(element, "status") != u"false";
        ReadBitElements(set, element, LANG_DE);
        bitValues.Add(set);
    }
}
