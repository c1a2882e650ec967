#include "core/tables/lists/DefinitionChanges.h"

#include <QSet>

namespace {

// The title with the next number that no taken title has: "... 1" becomes "... 2", one
// without a number at its end gets " 2".
QString NextFreeTitle(const QString& title, const QSet<QString>& taken)
{
    qsizetype digits = 0;
    while (digits < title.size() && title[title.size() - 1 - digits] >= u'0' && title[title.size() - 1 - digits] <= u'9')
        ++digits;
    bool numbered = false;
    qulonglong number = title.right(digits).toULongLong(&numbered);
    const QString base = numbered ? title.left(title.size() - digits) : title + u' ';
    number = numbered ? number + 1 : 2;
    while (taken.contains(base + QString::number(number)))
        ++number;
    return base + QString::number(number);
}

} // namespace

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

void CDefinitionChanges::Retitle(const QString& title, const QString& newTitle)
{
    for (xmlNode* child = m_current ? m_current->children : nullptr; child; child = child->next) {
        if (m_titleOf(child) == title)
            XmlSetAttr(child, m_titleAttribute, newTitle);
    }
}

bool CDefinitionChanges::Apply(xmlNode* root)
{
    m_retitled.clear();
    m_leftOutNow.clear();
    m_fileVersions.reset(XmlNewElement(m_rootName));
    // The file's definitions in the form this program read its own; without a file (or one
    // kept aside as damaged) there is nothing to judge against, and every definition is written.
    const XmlNodeOwner canonical = m_canonical(root);
    const Definitions now = Read(canonical.get());
    const Definitions current = Read(m_current.get());
    QSet<QString> taken;
    for (const Definitions* titles : {&now, &current, static_cast<const Definitions*>(&m_known)}) {
        for (auto it = titles->cbegin(); it != titles->cend(); ++it)
            taken.insert(it.key());
    }
    const auto at = [](const Definitions& definitions, const QString& title) {
        return definitions.contains(title) ? std::optional<QByteArrayList>(definitions.value(title)) : std::nullopt;
    };
    QSet<QString> changed;
    for (const QString& title : ReadFromFile() ? ChangedTitles() : current.keys()) {
        const std::optional<QByteArrayList> from = at(m_known, title), to = at(current, title), there = at(now, title);
        if (!ReadFromFile()) {
            changed.insert(title);
            continue;
        }
        // A new definition never replaces one of its title that this program did not read.
        if (!from && to && there && *there != *to) {
            const QString newTitle = NextFreeTitle(title, taken);
            taken.insert(newTitle);
            m_retitled.insert(title, newTitle);
            Retitle(title, newTitle);
            changed.insert(newTitle);
            continue;
        }
        switch (Fit(title, from, to, there)) {
        case EFit::Apply: changed.insert(title); break;
        case EFit::Made: break;
        case EFit::LeftOut:
            m_leftOutNow.insert(title, there);
            for (const xmlNode* child = canonical ? canonical->children : nullptr; child; child = child->next) {
                if (m_titleOf(child) == title)
                    xmlAddChild(m_fileVersions.get(), xmlCopyNode(const_cast<xmlNode*>(child), 1));
            }
            break;
        }
    }
    if (changed.isEmpty())
        return false;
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
    // A title whose change was left out is, from now on, what the file holds of it.
    for (auto it = m_leftOutNow.cbegin(); it != m_leftOutNow.cend(); ++it) {
        if (*it)
            m_known.insert(it.key(), **it);
        else
            m_known.remove(it.key());
    }
    m_leftOutNow.clear();
}
