// Reading the status-bit name files (XML).
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/util/Xml.h"

namespace {

// The program's own files: a few kilobytes per language, the names of every status bit of
// every catalogue version with room for many more.
constexpr sXmlLimits BIT_NAMES_XML_LIMITS{1024 * 1024, 40'000};

// The type is tested first because the children of an XML element also include text and comment
// nodes.
bool IsElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && XmlCompareName(node, name) == 0;
}

// Fills the names of one set from its bit elements. A num that is absent or out of range ends the
// reading of this set and keeps what was read before, while a bit without text is merely skipped.
void ReadBitElements(CBitNames* set, const xmlNode* element, int language)
{
    for (const xmlNode* bit = element->children; bit; bit = bit->next) {
        if (!IsElement(bit, "bit"))
            continue;
        int num = -1;
        if (!XmlGetAttrInt(bit, "num", num) || num < 0 || num >= kStatusBits)
            return;
        QString text;
        if (!XmlGetChildText(bit, nullptr, text) || text.isEmpty())
            continue;
        // German is the base: its text goes into every language, and another language's file then
        // overwrites only the bits it names. A missing translation therefore shows in German.
        if (language == LANG_DE) {
            for (auto& names : set->names)
                names[num] = text;
            if (XmlGetAttr(bit, "rot") == u"true")
                set->red[num] = true;
        } else {
            set->names[language][num] = text;
        }
    }
}

} // namespace

// The German file has to be read first, because only that pass creates sets; other languages just
// fill sets with the same macro and version range.
void CMatrixCatalogue::ReadBitNames(const QString& fileName, int language)
{
    const XmlNodeOwner root(XmlLoadFile(m_programDir + QLatin1Char('/') + fileName, BIT_NAMES_XML_LIMITS, nullptr, false));
    if (!root || XmlCompareName(root.get(), "bitvalues") != 0)
        return;
    for (const xmlNode* element = root->children; element; element = element->next) {
        if (!IsElement(element, "bitnames"))
            continue;
        const QString macro = XmlGetAttr(element, "macro");
        int first = 0;
        int last = 65535;
        XmlGetAttrInt(element, "firstver", first);
        XmlGetAttrInt(element, "lastver", last);
        CBitNames* existing = bitValues.FindExact(macro, first, last);
        if (language != LANG_DE) {
            if (existing)
                ReadBitElements(existing, element, language);
            continue;
        }
        // A repeated German entry is ignored, so the first one wins.
        if (existing)
            continue;
        int pathPosition = -1;
        if (XmlGetAttr(element, "mult") == u"path") {
            // The last 0 in the macro is the place of the path digit: "Status_0" gives 7. Without
            // a 0 there is no such place and the element is skipped.
            pathPosition = static_cast<int>(macro.lastIndexOf(u'0'));
            if (pathPosition < 0)
                continue;
        }
        auto* set = new CBitNames;
        set->macro = macro;
        set->firstVersion = first;
        set->lastVersion = last;
        set->pathPosition = pathPosition;
        // Counts as a status set unless the attribute is exactly "false".
        set->status = XmlGetAttr(element, "status") != u"false";
        ReadBitElements(set, element, LANG_DE);
        // From here on the list owns the set and deletes it in Clear.
        bitValues.Add(set);
    }
}
