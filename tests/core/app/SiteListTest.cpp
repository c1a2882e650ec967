// The site list's merge: one program's changes to "sites.xml" go into the list as another
// program left it. Lists are written here as "Base,F[a,b]": sites by name, folders with their
// items in brackets.
#include "core/app/sites/SiteList.h"
#include "core/util/Xml.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace {

// Reads "a,F[b,c]" from pos into the element's children.
void Parse(const QString& text, qsizetype& pos, xmlNode* into)
{
    while (pos < text.size() && text[pos] != u']') {
        QString name;
        while (pos < text.size() && text[pos] != u',' && text[pos] != u'[' && text[pos] != u']')
            name += text[pos++];
        const bool folder = pos < text.size() && text[pos] == u'[';
        xmlNode* element = XmlAddChild(into, folder ? "folder" : "site");
        XmlAddAttr(element, "name", name);
        if (folder) {
            ++pos;
            Parse(text, pos, element);
            ++pos; // ']'
        }
        if (pos < text.size() && text[pos] == u',')
            ++pos;
    }
}

XmlNodeOwner List(const QString& text)
{
    XmlNodeOwner root(XmlNewElement("sites"));
    qsizetype pos = 0;
    Parse(text, pos, root.get());
    return root;
}

QString Text(const xmlNode* element)
{
    QStringList items;
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const QString name = XmlGetAttr(child, "name");
        items << (XmlCompareName(child, "folder") == 0 ? name + u'[' + Text(child) + u']' : name);
    }
    return items.join(u',');
}

sSiteNode Site(const QString& name)
{
    return {false, name, {}, {}};
}

sSiteNode Folder(const QString& name)
{
    return {true, name, {}, {}};
}

TEST(SiteList, ReadsFoldersAndSitesKeyedByWhereTheyStand)
{
    const XmlNodeOwner root = List("A,F[A,B],A, ");
    const sSiteNode list = ReadSiteList(root.get());
    ASSERT_EQ(list.children.size(), 3u); // the site without a name is left out
    EXPECT_TRUE(list.children[1].folder);
    EXPECT_EQ(list.children[1].children[1].name, "B");
    // Each key is another; the same name in another place is another entry.
    QStringList keys;
    for (const sSiteNode* node : SiteListOrder(list))
        keys << node->key;
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), 5);
}

// Each case: the list this program read, its change, the list as the other program left it in
// the file meanwhile, and the list written.
TEST(SiteList, ThisProgramsChangesGoIntoTheListAsTheOtherLeftIt)
{
    const struct
    {
        const char* what;
        const char* read;
        std::function<void(sSiteNode&)> change;
        const char* onDisk;
        const char* written;
    } cases[] = {
        {"a site added in each", "Base", [](sSiteNode& t) { t.children.push_back(Site("SiteB")); }, "Base,SiteA",
         "Base,SiteB,SiteA"},
        {"a rename", "Base,X", [](sSiteNode& t) { t.children[1].name = "Y"; }, "Base,X,SiteA", "Base,Y,SiteA"},
        {"a removal", "Base,X", [](sSiteNode& t) { t.children.pop_back(); }, "Base,X,SiteA", "Base,SiteA"},
        {"the other's removal stays", "Base,X", [](sSiteNode& t) { t.children.push_back(Site("Z")); }, "Base",
         "Base,Z"},
        {"the other's rename stays", "Base,X", [](sSiteNode& t) { t.children.push_back(Site("Z")); }, "Base,W",
         "Base,Z,W"},
        {"a move into a folder", "F[],X,Y",
         [](sSiteNode& t) {
             t.children[0].children.push_back(t.children[1]);
             t.children.erase(t.children.begin() + 1);
         },
         "F[],X,Y,SiteA", "F[X],Y,SiteA"},
        {"a folder removed here keeps what the other put in it", "F[a]", [](sSiteNode& t) { t.children.clear(); },
         "F[a,b]", "F[b]"},
        {"a site added to a folder the other removed", "F[a],Base",
         [](sSiteNode& t) { t.children[0].children.push_back(Site("c")); }, "Base", "F[c],Base"},
        {"the same new site in both", "", [](sSiteNode& t) { t.children.push_back(Site("neue Anlage 1")); },
         "neue Anlage 1", "neue Anlage 1"},
        {"a renamed folder keeps the other's site", "F[a]", [](sSiteNode& t) { t.children[0].name = "G"; }, "F[a,b]",
         "G[a,b]"},
        {"a new folder with a site", "A",
         [](sSiteNode& t) {
             sSiteNode folder = Folder("N");
             folder.children.push_back(Site("n"));
             t.children.insert(t.children.begin(), folder);
         },
         "A,B", "N[n],A,B"},
        {"nothing changed here", "A,B", [](sSiteNode&) {}, "B,A,C", "B,A,C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const XmlNodeOwner read = List(c.read);
        const sSiteNode base = ReadSiteList(read.get());
        sSiteNode mine = base;
        c.change(mine);
        const XmlNodeOwner disk = List(c.onDisk);
        const QStringList keys = MergeSiteList(base, mine, disk.get());
        EXPECT_EQ(Text(disk.get()), c.written);
        // Each of this program's nodes now has the key of its entry as written.
        const sSiteNode written = ReadSiteList(disk.get());
        const std::vector<const sSiteNode*> writtenOrder = SiteListOrder(written);
        const std::vector<const sSiteNode*> mineOrder = SiteListOrder(mine);
        ASSERT_EQ(keys.size(), static_cast<qsizetype>(mineOrder.size()));
        for (std::size_t i = 0; i < mineOrder.size(); ++i) {
            const auto entry = std::find_if(writtenOrder.cbegin(), writtenOrder.cend(),
                                            [&](const sSiteNode* node) { return node->key == keys[qsizetype(i)]; });
            EXPECT_FALSE(keys[qsizetype(i)].isEmpty());
            if (entry != writtenOrder.cend()) {
                EXPECT_EQ((*entry)->name, mineOrder[i]->name);
            }
        }
        // The next save without another change here leaves the list as it is: what the other
        // program removed is not brought back.
        sSiteNode saved = mine;
        SetSiteListKeys(saved, keys);
        MergeSiteList(saved, saved, disk.get());
        EXPECT_EQ(Text(disk.get()), c.written);
    }
}

} // namespace
