/*
 * Converts value lists to and from their XML elements. Reading resolves each macro through the
 * meter catalogue and each meter through the site's meter list, so both have to be loaded before
 * the lists are read. A list's scope is not stored, apart from the mark for variable units; it is
 * worked out again from the entries. Writing goes through the lists of one kind and turns
 * definitions and meters back into text.
 */
#include "core/tables/lists/ValueListXml.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/util/Xml.h"


namespace {

const char VLIST[] = "vlist";
const char ENTRY[] = "entry";
const char MACRO[] = "macro";
const char USM[] = "usm";
const char TYPE[] = "type";
const QString VARUNITS = QStringLiteral("varunits");

// The entry an "entry" element describes, reading the scope on; false to skip it.
bool ReadEntry(const xmlNode* element, sValueList& list, std::vector<CListEntry>& out)
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    const Cusewert* def = catalogue ? catalogue->FindByMacro(nullptr, XmlGetAttr(element, MACRO)) : nullptr;
    if (!def)
        return false;
    int which = SELECTED_USM;
    CUSM* meter = nullptr;
    if (!ReadListUsm(XmlGetAttr(element, USM), which, meter))
        return false;
    // An entry for the selected meter leaves the scope as it is, so a list of such entries alone
    // keeps the one it had before.
    if (which == SELECTED_USM) {
        out.emplace_back(SELECTED_USM, def);
        return true;
    }
    if (which == ALL_USM) {
        // A named meter outranks ALL_USM, so the order of entries does not matter: "ALL_USM" then
        // "0", or the reverse, both end as SCOPE_CHOSEN. Either kind also replaces
        // SCOPE_VARIABLE_UNITS.
        if (list.scope != SCOPE_CHOSEN)
            list.scope = SCOPE_ALL;
        out.emplace_back(ALL_USM, def);
        return true;
    }
    list.scope = SCOPE_CHOSEN;
    out.emplace_back(FIXED_USM, def, meter);
    return true;
}

} // namespace

int ReadValueListsXml(const xmlNode* root, ValueListArray& target, int kind, int* skipped)
{
    int count = 0;
    if (!root)
        return 0;
    for (const xmlNode* child = root->children; child; child = child->next) {
        // Text and comment nodes, such as the line breaks between elements, are passed over.
        if (child->type != XML_ELEMENT_NODE || XmlCompareName(child, VLIST) != 0)
            continue;
        auto list = std::make_unique<sValueList>();
        list->kind = kind;
        list->ReadTitles(child, VALUE_LIST_TITLE_ATTRIBUTE);
        // Set before the entries are read, because ReadEntry may still change the scope.
        if (XmlGetAttr(child, TYPE) == VARUNITS)
            list->scope = SCOPE_VARIABLE_UNITS;
        // The list object stays where it is when its pointer moves into target, so this reference
        // remains valid.
        sValueList& read = *list;
        target.push_back(std::move(list));
        ++count;
        for (const xmlNode* entry = child->children; entry; entry = entry->next) {
            if (entry->type != XML_ELEMENT_NODE || XmlCompareName(entry, ENTRY) != 0)
                continue;
            // ReadEntry has to stand first: with the test of skipped in front, a caller that
            // passes null would get lists without entries.
            if (!ReadEntry(entry, read, read.entries) && skipped)
                ++*skipped;
        }
    }
    return count;
}

xmlNode* BuildValueListsElement(const ValueListArray& lists, int kind)
{
    xmlNode* root = XmlNewElement(VALUE_LISTS_ROOT);
    for (const auto& list : lists) {
        if (list->kind != kind)
            continue;
        xmlNode* vlist = XmlAddChild(root, VLIST);
        list->WriteTitles(vlist, VALUE_LIST_TITLE_ATTRIBUTE);
        // A hand-made list of variable units stays one when the program saves its store.
        if (list->scope == SCOPE_VARIABLE_UNITS)
            XmlAddAttr(vlist, TYPE, VARUNITS);
        for (const CListEntry& e : list->entries) {
            xmlNode* entry = XmlAddChild(vlist, ENTRY);
            // Relies on every entry having a definition; ReadEntry makes none without one.
            XmlAddAttr(entry, MACRO, e.definition->macro);
            XmlAddAttr(entry, USM, ListUsmFileText(e.which, e.meter));
        }
    }
    return root;
}

// Gives the default title only, not those of the languages. The optional keeps a list with an
// empty title apart from a node that is no list.
std::optional<QString> ValueListElementTitle(const xmlNode* node)
{
    if (!node || node->type != XML_ELEMENT_NODE || XmlCompareName(node, VLIST) != 0)
        return std::nullopt;
    return XmlGetAttr(node, VALUE_LIST_TITLE_ATTRIBUTE);
}
