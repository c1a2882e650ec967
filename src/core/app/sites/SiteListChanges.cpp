#include "core/app/sites/SiteListChanges.h"

#include "core/util/Xml.h"

#include <deque>

bool CSiteListFile::TakesRoot(const xmlNode* root) const
{
    return XmlCompareName(root, SITE_LIST_ROOT) == 0;
}

bool CSiteListChanges::Apply(xmlNode* root)
{
    // A rename or move goes in only where the list still holds the entry where it was read.
    m_keys = MergeSiteList(m_base, m_mine, root,
                           [this](const QString& entry, const QString& key, const QString& name, bool there) {
                               return Fit<QString>(entry, key, name, there ? std::optional<QString>(key) : std::nullopt)
                                      == EFit::Apply;
                           });
    return true;
}

void CSiteListChanges::Written()
{
    // From now on the tree as written is what the selector last wrote, keyed as the file has it.
    SetSiteListKeys(m_mine, m_keys);
    m_base = m_mine;
}

bool CSiteRename::Apply(xmlNode* root)
{
    m_found = false;
    xmlNode* remembered = nullptr;
    std::deque<xmlNode*> queue{root};
    while (!queue.empty() && !m_found) {
        xmlNode* node = queue.front();
        queue.pop_front();
        for (xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            if (XmlCompareName(child, "site") == 0) {
                const QString name = XmlGetAttr(child, "name");
                if (name == m_newName) {
                    m_found = true;
                    break;
                }
                if (name == m_oldName)
                    remembered = child;
            } else if (XmlCompareName(child, "folder") == 0) {
                queue.push_back(child);
            }
        }
    }
    if (m_found || !remembered)
        return false;
    XmlSetAttr(remembered, "name", m_newName);
    return true;
}
