#include "core/tables/lists/ValueListXml.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/util/Xml.h"

#include <cstdint>
#include <limits>

namespace {

const char VLIST[] = "vlist";
const char ENTRY[] = "entry";
const char MACRO[] = "macro";
const char USM[] = "usm";
const char TYPE[] = "type";
const QString VARUNITS = QStringLiteral("varunits");
const QString SELECTED_TEXT = QStringLiteral("SELECTED_USM");
const QString ALL_TEXT = QStringLiteral("ALL_USM");

// The five title attributes and the fields they fill.
struct sTitleAttr
{
    const char* name;
    QString sValueList::*field;
};
constexpr sTitleAttr TITLES[] = {{"title", &sValueList::title},
                                 {"title_de", &sValueList::titleDe},
                                 {"title_ru", &sValueList::titleRu},
                                 {"title_pl", &sValueList::titlePl},
                                 {"title_es", &sValueList::titleEs}};

// A meter position as "%u" reads it (blanks, an optional sign, digits; the rest ignored),
// taken as a signed 32-bit number; false when no digits follow or the number is too long.
bool ReadPosition(const QString& text, std::int32_t& position)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::uint64_t value = 0;
    const qsizetype first = i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i].unicode() - u'0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    if (i == first)
        return false;
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - value : value);
    position = static_cast<std::int32_t>(bits);
    return true;
}

// The entry an "entry" element describes, reading the scope on; false to skip it.
bool ReadEntry(const xmlNode* element, sValueList& list, std::vector<CListEntry>& out)
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    const Cusewert* def = catalogue ? catalogue->FindByMacro(nullptr, XmlGetAttr(element, MACRO)) : nullptr;
    if (!def)
        return false;
    const QString usm = XmlGetAttr(element, USM);
    if (usm == SELECTED_TEXT) {
        out.emplace_back(SELECTED_USM, def);
        return true;
    }
    if (usm == ALL_TEXT) {
        if (list.scope != SCOPE_CHOSEN)
            list.scope = SCOPE_ALL;
        out.emplace_back(ALL_USM, def);
        return true;
    }
    static const std::vector<CUSM*> none;
    const std::vector<CUSM*>& meters = AppCore() ? AppCore()->GetMeters() : none;
    std::int32_t position = -1;
    if (!ReadPosition(usm, position) || position < 0 || static_cast<std::size_t>(position) >= meters.size())
        return false;
    CUSM* meter = meters[static_cast<std::size_t>(position)];
    if (!meter)
        return false;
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
        if (child->type != XML_ELEMENT_NODE || XmlCompareName(child, VLIST) != 0)
            continue;
        auto list = std::make_unique<sValueList>();
        list->kind = kind;
        for (const sTitleAttr& t : TITLES)
            (*list).*t.field = XmlGetAttr(child, t.name);
        if (XmlGetAttr(child, TYPE) == VARUNITS)
            list->scope = SCOPE_VARIABLE_UNITS;
        sValueList& read = *list;
        target.push_back(std::move(list));
        ++count;
        for (const xmlNode* entry = child->children; entry; entry = entry->next) {
            if (entry->type != XML_ELEMENT_NODE || XmlCompareName(entry, ENTRY) != 0)
                continue;
            if (!ReadEntry(entry, read, read.entries) && skipped)
                ++*skipped;
        }
    }
    return count;
}

xmlNode* BuildValueListsElement(const ValueListArray& lists, int kind)
{
    xmlNode* root = XmlNewElement("usrlist");
    for (const auto& list : lists) {
        if (list->kind != kind)
            continue;
        xmlNode* vlist = XmlAddChild(root, VLIST);
        for (const sTitleAttr& t : TITLES)
            XmlAddAttr(vlist, t.name, (*list).*t.field);
        // A hand-made list of variable units stays one when the program saves its store.
        if (list->scope == SCOPE_VARIABLE_UNITS)
            XmlAddAttr(vlist, TYPE, VARUNITS);
        for (const CListEntry& e : list->entries) {
            xmlNode* entry = XmlAddChild(vlist, ENTRY);
            XmlAddAttr(entry, MACRO, e.definition->macro);
            if (e.which == SELECTED_USM)
                XmlAddAttr(entry, USM, SELECTED_TEXT);
            else if (e.which == ALL_USM)
                XmlAddAttr(entry, USM, ALL_TEXT);
            else
                XmlAddAttrInt(entry, USM, GetUsmIndex(e.meter));
        }
    }
    return root;
}
