/*
 * Carries this program's changes to the child elements of an XML root into another tree of the
 * same kind. ElementsOf records each element as text under its name; PutChanges later compares the
 * current elements with such a record and copies over those that differ.
 */
#include "core/util/SharedXmlElements.h"

namespace {

bool IsSettingElement(const xmlNode* node)
{
    return node->type == XML_ELEMENT_NODE;
}

} // namespace

CSharedXmlElements::Elements CSharedXmlElements::ElementsOf(const xmlNode* root)
{
    Elements elements;
    for (const xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
        if (IsSettingElement(child))
            elements.insert(reinterpret_cast<const char*>(child->name), XmlTreeToString(child));
    }
    return elements;
}

bool CSharedXmlElements::TakesRoot(const xmlNode* root) const
{
    return XmlCompareName(root, m_rootName) == 0;
}

bool CSharedXmlElements::Apply(xmlNode* root)
{
    // A root without any element has nothing to merge with, so the unchanged elements must go in
    // too.
    bool whole = true;
    for (const xmlNode* child = root->children; child && whole; child = child->next)
        whole = !IsSettingElement(child);
    return PutChanges(root, m_current.get(), m_read, whole);
}

bool CSharedXmlElements::PutChanges(xmlNode* root, const xmlNode* current, const Elements& read, bool all)
{
    bool changed = false;
    for (const xmlNode* now = current->children; now; now = now->next) {
        if (!IsSettingElement(now))
            continue;
        const char* name = reinterpret_cast<const char*>(now->name);
        const QByteArray text = XmlTreeToString(now);
        // The comparison is with what was read, not with root: if only B changed here, an A that
        // differs in root keeps root's content.
        if (!all && read.value(name) == text)
            continue;
        xmlNode* copy = xmlCopyNode(const_cast<xmlNode*>(now), 1);
        if (xmlNode* there = XmlFindChild(root, name)) {
            xmlReplaceNode(there, copy);
            // xmlReplaceNode only unlinks the old node, which must then be freed here.
            xmlFreeNode(there);
        } else {
            xmlAddChild(root, copy);
        }
        changed = true;
    }
    return changed;
}
