#include "core/app/sites/SiteList.h"

#include "core/util/Xml.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

namespace {

const char SITE_ELEMENT[] = "site";
const char FOLDER_ELEMENT[] = "folder";
const char NAME_ATTRIBUTE[] = "name";

// Marks that no name holds: XML cannot carry these characters.
constexpr QChar KEY_STEP(0x1e);
constexpr QChar KEY_COUNT(0x1f);

QString KeyIn(const QString& parentKey, bool folder, const QString& name, int nth)
{
    return parentKey + KEY_STEP + (folder ? u'F' : u'S') + name + KEY_COUNT + QString::number(nth);
}

// Whether the node is a folder or a site of the list, and which.
bool IsListElement(const xmlNode* node, bool& folder)
{
    if (node->type != XML_ELEMENT_NODE)
        return false;
    folder = XmlCompareName(node, FOLDER_ELEMENT) == 0;
    return folder || XmlCompareName(node, SITE_ELEMENT) == 0;
}

// Each folder and site element below the element with its key, depth first.
void WalkListElements(xmlNode* element, const QString& key, const std::function<void(xmlNode*, const QString&)>& visit)
{
    QHash<QString, int> before;
    for (xmlNode* child = element->children; child; child = child->next) {
        bool folder = false;
        if (!IsListElement(child, folder))
            continue;
        const QString name = XmlGetAttr(child, NAME_ATTRIBUTE);
        const QString childKey = KeyIn(key, folder, name, before[(folder ? u'F' : u'S') + name]++);
        visit(child, childKey);
        if (folder)
            WalkListElements(child, childKey, visit);
    }
}

void ReadChildren(const xmlNode* element, sSiteNode& into)
{
    for (const xmlNode* child = element->children; child; child = child->next) {
        bool folder = false;
        if (!IsListElement(child, folder))
            continue;
        sSiteNode node{folder, XmlGetAttr(child, NAME_ATTRIBUTE), {}, {}};
        if (!folder && node.name.trimmed().isEmpty())
            continue;
        if (folder)
            ReadChildren(child, node);
        into.children.push_back(std::move(node));
    }
}

void AddInOrder(const sSiteNode& node, std::vector<const sSiteNode*>& order)
{
    for (const sSiteNode& child : node.children) {
        order.push_back(&child);
        AddInOrder(child, order);
    }
}

// One program's changes from base to mine, put into the list as the file holds it.
class CSiteListMerge
{
public:
    CSiteListMerge(const sSiteNode& base, const sSiteNode& mine, xmlNode* root, const SiteChangeFits& fits)
        : m_mine(mine), m_root(root), m_fits(fits)
    {
        IndexBase(base);
        for (const sSiteNode* node : SiteListOrder(mine)) {
            if (m_base.contains(node->key))
                m_kept.insert(node->key);
        }
        IndexMineParents(mine);
        WalkListElements(root, {}, [this](xmlNode* element, const QString& key) { m_disk.insert(key, element); });
    }

    QStringList Run()
    {
        RemoveGone();
        Place(m_mine, m_root);
        QHash<const xmlNode*, QString> keys;
        WalkListElements(m_root, {}, [&keys](xmlNode* element, const QString& key) { keys.insert(element, key); });
        QStringList result;
        for (const sSiteNode* node : SiteListOrder(m_mine)) {
            const auto placed = m_placed.constFind(node);
            // One the other program removed names no entry, and stays out until it changes here.
            result << (placed != m_placed.cend() ? keys.value(*placed) : KEY_STEP + QString::number(result.size()));
        }
        return result;
    }

private:
    struct sBase
    {
        const sSiteNode* node;
        const sSiteNode* parent;
        std::size_t index;
    };

    void IndexBase(const sSiteNode& parent)
    {
        for (std::size_t i = 0; i < parent.children.size(); ++i) {
            const sSiteNode& child = parent.children[i];
            m_base.insert(child.key, {&child, &parent, i});
            m_baseOrder << child.key;
            IndexBase(child);
        }
    }

    void IndexMineParents(const sSiteNode& parent)
    {
        for (const sSiteNode& child : parent.children) {
            if (!child.key.isEmpty())
                m_mineParent.insert(child.key, parent.key);
            IndexMineParents(child);
        }
    }

    // The nearest sibling before the index that stands takes.
    template <class Stands>
    static QString PreviousIn(const sSiteNode& parent, std::size_t index, const Stands& stands)
    {
        for (std::size_t i = index; i-- > 0;) {
            if (stands(parent.children[i].key))
                return parent.children[i].key;
        }
        return {};
    }

    bool IsKnown(const sSiteNode& node) const { return !node.key.isEmpty() && m_base.contains(node.key); }

    // Whether this program put the known node into another folder or elsewhere among the
    // nodes that stand in that folder in both lists (one that moved away from it, or into it,
    // moves no other).
    bool Moved(const sSiteNode& parent, std::size_t index) const
    {
        const sBase was = m_base.value(parent.children[index].key);
        const bool parentKnown = &parent == &m_mine || IsKnown(parent);
        if (!parentKnown || was.parent->key != parent.key)
            return true;
        const auto stays = [&](const QString& key) {
            const auto base = m_base.constFind(key);
            const auto mine = m_mineParent.constFind(key);
            return base != m_base.cend() && base->parent->key == parent.key && mine != m_mineParent.cend()
                   && *mine == parent.key;
        };
        return PreviousIn(*was.parent, was.index, stays) != PreviousIn(parent, index, stays);
    }

    // Whether the node or one below it is this program's change.
    bool Changed(const sSiteNode& parent, std::size_t index) const
    {
        const sSiteNode& node = parent.children[index];
        if (!IsKnown(node) || node.name != m_base.value(node.key).node->name || Moved(parent, index))
            return true;
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (Changed(node, i))
                return true;
        }
        return false;
    }

    // The sites and folders this program removed; a folder that still holds what the other
    // program put there stays.
    void RemoveGone()
    {
        for (auto key = m_baseOrder.crbegin(); key != m_baseOrder.crend(); ++key) {
            xmlNode* element = m_disk.value(*key);
            if (m_kept.contains(*key) || !element)
                continue;
            bool holds = false;
            for (const xmlNode* child = element->children; child && !holds; child = child->next) {
                bool folder = false;
                holds = IsListElement(child, folder);
            }
            if (holds)
                continue;
            m_disk.remove(*key);
            xmlUnlinkNode(element);
            xmlFreeNode(element);
        }
    }

    static bool IsWithin(const xmlNode* node, const xmlNode* element)
    {
        for (; node; node = node->parent) {
            if (node == element)
                return true;
        }
        return false;
    }

    // After previous, or first in the folder.
    static void Insert(xmlNode* folder, xmlNode* previous, xmlNode* element)
    {
        if (previous && previous->parent == folder)
            xmlAddNextSibling(previous, element);
        else if (folder->children)
            xmlAddPrevSibling(folder->children, element);
        else
            xmlAddChild(folder, element);
    }

    // An element of that kind and name in the folder that no node of mine took yet.
    xmlNode* Untaken(xmlNode* folder, bool isFolder, const QString& name) const
    {
        for (xmlNode* child = folder->children; child; child = child->next) {
            bool kind = false;
            if (IsListElement(child, kind) && kind == isFolder && !m_taken.contains(child)
                && XmlGetAttr(child, NAME_ATTRIBUTE) == name)
                return child;
        }
        return nullptr;
    }

    // Whether the node's own rename or move here goes into the list, where it stands there or not.
    bool Fits(const sSiteNode& parent, std::size_t index, bool there) const
    {
        const sSiteNode& node = parent.children[index];
        const QString& read = m_base.value(node.key).node->name;
        if (node.name == read && !Moved(parent, index))
            return true;
        return m_fits ? m_fits(read, node.key, node.name, there) : there;
    }

    void Place(const sSiteNode& parent, xmlNode* folder)
    {
        xmlNode* previous = nullptr;
        for (std::size_t i = 0; i < parent.children.size(); ++i) {
            const sSiteNode& node = parent.children[i];
            xmlNode* element = IsKnown(node) ? m_disk.value(node.key) : nullptr;
            if (element && m_taken.contains(element))
                element = nullptr;
            if (IsKnown(node) && !Fits(parent, i, element != nullptr)) {
                // Renamed or moved here where the other program renamed, moved or removed it
                // meanwhile: the entry stays as the other program left it.
                continue;
            }
            if (element) {
                if (node.name != m_base.value(node.key).node->name)
                    XmlSetAttr(element, NAME_ATTRIBUTE, node.name);
                if (Moved(parent, i) && !IsWithin(folder, element)) {
                    xmlUnlinkNode(element);
                    Insert(folder, previous, element);
                }
            } else if (Changed(parent, i)) {
                // Added here, or changed here where the other program removed it.
                element = Untaken(folder, node.folder, node.name);
                if (!element) {
                    element = XmlNewElement(node.folder ? FOLDER_ELEMENT : SITE_ELEMENT);
                    XmlAddAttr(element, NAME_ATTRIBUTE, node.name);
                    Insert(folder, previous, element);
                }
            } else {
                // Removed by the other program and not changed here: it stays removed.
                continue;
            }
            m_taken.insert(element);
            m_placed.insert(&node, element);
            previous = element;
            if (node.folder)
                Place(node, element);
        }
    }

    const sSiteNode& m_mine;
    xmlNode* m_root;
    const SiteChangeFits& m_fits;
    QHash<QString, sBase> m_base;
    QStringList m_baseOrder;
    QSet<QString> m_kept; // the keys of base that mine still holds
    QHash<QString, QString> m_mineParent; // of those, the key of the folder each stands in in mine
    QHash<QString, xmlNode*> m_disk;
    QSet<const xmlNode*> m_taken;
    QHash<const sSiteNode*, xmlNode*> m_placed;
};

} // namespace

sSiteNode ReadSiteList(const xmlNode* root)
{
    sSiteNode tree;
    if (root)
        ReadChildren(root, tree);
    KeySiteList(tree);
    return tree;
}

bool SiteListHolds(const sSiteNode& tree, const QString& site, Qt::CaseSensitivity sensitivity)
{
    return std::any_of(tree.children.begin(), tree.children.end(), [&](const sSiteNode& child) {
        return child.folder ? SiteListHolds(child, site, sensitivity) : child.name.compare(site, sensitivity) == 0;
    });
}

void KeySiteList(sSiteNode& tree)
{
    QHash<QString, int> before;
    for (sSiteNode& child : tree.children) {
        child.key = KeyIn(tree.key, child.folder, child.name, before[(child.folder ? u'F' : u'S') + child.name]++);
        KeySiteList(child);
    }
}

std::vector<const sSiteNode*> SiteListOrder(const sSiteNode& tree)
{
    std::vector<const sSiteNode*> order;
    AddInOrder(tree, order);
    return order;
}

void SetSiteListKeys(sSiteNode& tree, const QStringList& keys)
{
    qsizetype next = 0;
    const std::function<void(sSiteNode&)> set = [&](sSiteNode& parent) {
        for (sSiteNode& child : parent.children) {
            child.key = keys.value(next++);
            set(child);
        }
    };
    set(tree);
}

QStringList MergeSiteList(const sSiteNode& base, const sSiteNode& mine, xmlNode* root, const SiteChangeFits& fits)
{
    return CSiteListMerge(base, mine, root, fits).Run();
}
