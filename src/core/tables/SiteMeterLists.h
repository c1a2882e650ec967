#pragma once
// The site's own value lists or plot definitions as the site file holds them ("usrlist" with
// "vlist" children, "usrplot" with "plist" children), kept as read until the lists
// themselves are built. Entries name a meter by its position in the site's meter list;
// they are tied to that meter when read, so a meter that moves or goes keeps its entries
// right.
#include "core/util/Xml.h"

#include <vector>

class CUSM;

class CSiteMeterLists
{
public:
    CSiteMeterLists(const char* rootName, const char* listName);

    // Appends the element's lists. An entry naming a position outside the meter list is
    // dropped.
    void Read(const xmlNode* element);
    // A new root element, owned by the caller, with every list; entries give their meter's
    // position now (-1 for a meter no longer in the site).
    xmlNode* Build();
    // Drops the meter's entries from the lists that name meters; such a list left without
    // entries goes too.
    void RemoveUsm(const CUSM* meter);
    void Clear();

private:
    struct sMeterEntry
    {
        xmlNode* entry;
        const CUSM* meter;
    };

    const char* m_rootName;
    const char* m_listName;
    XmlNodeOwner m_root;
    std::vector<sMeterEntry> m_meterEntries;
    std::vector<const xmlNode*> m_meterLists; // lists with entries that name meters
};
