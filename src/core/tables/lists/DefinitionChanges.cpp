#include "core/tables/lists/DefinitionChanges.h"

#include <QSet>

CDefinitionChanges::Definitions CDefinitionChanges::Read(const xmlNode* root) const
{
    Definitions definitions;
    for (const xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
        if (const std::optional<QString> title = m_titleOf(child))
            definitions[*title] << XmlTreeToString(child);
    }
    return definitions;
}

void CDefinitionChanges::SetRead(XmlNodeOwner built)
{
    m_known = Read(built.get());
    m_current = std::move(built);
}

void CDefinitionChanges::SetCurrent(XmlNodeOwner built)
{
    m_current = std::move(built);
}

QStringList CDefinitionChanges::ChangedTitles() const
{
    const Definitions current = Read(m_current.get());
    QStringList changed;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (m_known.value(it.key()) != *it)
            changed << it.key();
    }
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if (!current.contains(it.key()))
            changed << it.key();
    }
    return changed;
}

bool CDefinitionChanges::HasChanges() const
{
    return !ChangedTitles().isEmpty();
}

bool CDefinitionChanges::Apply(xmlNode* root)
{
    const QStringList changedTitles = ChangedTitles();
    const QSet<QString> changed(changedTitles.cbegin(), changedTitles.cend());
    // The file's definitions of the changed titles go; this program's take their place.
    QMap<QString, xmlNode*> onDisk;
    for (xmlNode* child = root->children; child;) {
        xmlNode* next = child->next;
        if (const std::optional<QString> title = m_titleOf(child)) {
            if (changed.contains(*title)) {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            } else if (!onDisk.contains(*title)) {
                onDisk.insert(*title, child);
            }
        }
        child = next;
    }
    // Each goes after the definition before it in this program's order, where the file holds
    // that one; the first one first.
    xmlNode* previous = nullptr;
    for (const xmlNode* child = m_current ? m_current->children : nullptr; child; child = child->next) {
        const std::optional<QString> title = m_titleOf(child);
        if (!title)
            continue;
        if (!changed.contains(*title)) {
            previous = onDisk.value(*title, previous);
            continue;
        }
        xmlNode* copy = xmlCopyNode(const_cast<xmlNode*>(child), 1);
        if (previous)
            xmlAddNextSibling(previous, copy);
        else if (root->children)
            xmlAddPrevSibling(root->children, copy);
        else
            xmlAddChild(root, copy);
        previous = copy;
    }
    return true;
}

void CDefinitionChanges::Written()
{
    m_known = Read(m_current.get());
}
