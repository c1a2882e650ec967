#pragma once
// The site list "sites.xml" as a tree of folders and sites, and how one program's changes to
// it go into the list as another program left it. Each node carries a key that says which
// element of the file, as the program read it or last wrote it, it is: the kinds and names
// of the folders above it and its own, each with how many of that kind and name stand
// before it in its folder. A node added since has none.
#include <QString>
#include <QStringList>
#include <functional>
#include <libxml/tree.h>
#include <vector>

struct sSiteNode
{
    bool folder = false;
    QString name;
    QString key;
    std::vector<sSiteNode> children;

    bool operator==(const sSiteNode& other) const = default;
};

// The folders and sites below the root element of "sites.xml", keyed; a site without a name
// is left out, as the site selector leaves it out.
sSiteNode ReadSiteList(const xmlNode* root);
// Gives every node below the tree's root the key of where it stands.
void KeySiteList(sSiteNode& tree);
// Whether a site of this name stands anywhere below the tree's root.
bool SiteListHolds(const sSiteNode& tree, const QString& site, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
// The nodes below the tree's root, depth first, each before those below it.
std::vector<const sSiteNode*> SiteListOrder(const sSiteNode& tree);
// Gives the nodes below the tree's root these keys, in SiteListOrder.
void SetSiteListKeys(sSiteNode& tree, const QStringList& keys);

// Whether a rename or move of a node goes into the list: entry, the node's name as read;
// key, its key as read; there, whether the list still holds it there (the other program
// renamed, moved or removed it meanwhile where not).
using SiteChangeFits = std::function<bool(const QString& entry, const QString& key, const QString& name, bool there)>;

// Puts the changes that made mine from base (both keyed as read) into the list as the file
// holds it now (the root element): the sites and folders this program added, renamed, moved
// or removed. What the other program changed meanwhile stays, also in a folder this program
// removed (the folder then stays with it). A node added here whose kind and name its folder
// holds already is that one. A node renamed or moved here goes in only where fits says so
// (without fits: where the list still holds it); one that the other program renamed, moved
// or removed meanwhile stays as the other left it. Returns the key each of mine's nodes has in
// the list then, in SiteListOrder; one that is not in the list gets a key of no entry, so that
// it stays out until it is changed here.
QStringList MergeSiteList(const sSiteNode& base, const sSiteNode& mine, xmlNode* root, const SiteChangeFits& fits = {});
