#include "core/tables/SiteMeterLists.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"

#include <algorithm>

namespace {

const char ENTRY[] = "entry";
const char USM[] = "usm";

// The meter an entry names by position, or null for "SELECTED_USM", "ALL_USM" and
// anything that is not a position of the meter list. named tells a position apart.
const CUSM* NamedMeter(const xmlNode* entry, bool& named)
{
    const QString text = XmlGetAttr(entry, USM);
    named = false;
    if (text == u"SELECTED_USM" || text == u"ALL_USM")
        return nullptr;
    named = true;
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    bool ok = false;
    const qulonglong position = text.left(digits).toULongLong(&ok);
    const std::vector<CUSM*>& meters = AppCore()->GetMeters();
    return ok && position < meters.size() ? meters[position] : nullptr;
}

} // namespace

CSiteMeterLists::CSiteMeterLists(const char* rootName, const char* listName)
    : m_rootName(rootName), m_listName(listName)
{
}

void CSiteMeterLists::Read(const xmlNode* element)
{
    if (!m_root)
        m_root.reset(XmlNewElement(m_rootName));
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || XmlCompareName(child, m_listName) != 0)
            continue;
        xmlNode* list = xmlCopyNode(const_cast<xmlNode*>(child), 1);
        xmlAddChild(m_root.get(), list);
        xmlNode* entry = list->children;
        while (entry) {
            xmlNode* next = entry->next;
            if (entry->type == XML_ELEMENT_NODE && XmlCompareName(entry, ENTRY) == 0) {
                bool named = false;
                const CUSM* meter = NamedMeter(entry, named);
                if (meter) {
                    m_meterEntries.push_back({entry, meter});
                    if (std::find(m_meterLists.begin(), m_meterLists.end(), list) == m_meterLists.end())
                        m_meterLists.push_back(list);
                } else if (named) {
                    xmlUnlinkNode(entry);
                    xmlFreeNode(entry);
                }
            }
            entry = next;
        }
    }
}

xmlNode* CSiteMeterLists::Build()
{
    for (const sMeterEntry& e : m_meterEntries)
        XmlAddAttrInt(e.entry, USM, GetUsmIndex(e.meter));
    return m_root ? xmlCopyNode(m_root.get(), 1) : XmlNewElement(m_rootName);
}

void CSiteMeterLists::RemoveUsm(const CUSM* meter)
{
    for (auto it = m_meterEntries.begin(); it != m_meterEntries.end();) {
        if (it->meter != meter) {
            ++it;
            continue;
        }
        xmlUnlinkNode(it->entry);
        xmlFreeNode(it->entry);
        it = m_meterEntries.erase(it);
    }
    std::erase_if(m_meterLists, [](const xmlNode* list) {
        for (const xmlNode* child = list->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE && XmlCompareName(child, ENTRY) == 0)
                return false;
        }
        xmlNode* gone = const_cast<xmlNode*>(list);
        xmlUnlinkNode(gone);
        xmlFreeNode(gone);
        return true;
    });
}

void CSiteMeterLists::Clear()
{
    m_meterEntries.clear();
    m_meterLists.clear();
    m_root.reset();
}
