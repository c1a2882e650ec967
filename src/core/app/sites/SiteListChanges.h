#pragma once
// "sites.xml" as a shared file (core/util/SharedXmlFile.h). The site selector's changes are
// what makes its tree from the list as it read it or last wrote it (core/app/sites/SiteList.h);
// a rename or move of an entry that the other program renamed, moved or removed meanwhile is
// left out (TakeLeftOut: by the entry's name as read). A rename of the loaded site changes
// its one entry.
#include "core/app/SiteFileLimits.h"
#include "core/app/sites/SiteList.h"
#include "core/util/SharedXmlFile.h"

#include <QStringList>

// The root element of "sites.xml".
inline constexpr char SITE_LIST_ROOT[] = "sites";

class CSiteListFile : public CSharedXmlChanges
{
protected:
    const char* RootName() const override { return SITE_LIST_ROOT; }
    const sXmlLimits& Limits() const override { return SITE_LIST_XML_LIMITS; }
    bool TakesRoot(const xmlNode* root) const override;
};

// The site selector's tree.
class CSiteListChanges : public CSiteListFile
{
public:
    // The list as read from the file (its root, null without one).
    void SetRead(const xmlNode* root) { m_base = ReadSiteList(root); }
    // The list as the read one is now keyed (the selector's keys of what it read).
    const sSiteNode& Read() const { return m_base; }
    // The tree as it is now, its nodes keyed as read (a node added since without a key).
    void SetMine(sSiteNode mine) { m_mine = std::move(mine); }
    // After a save: the key each node of the tree has in the file now, in SiteListOrder.
    const QStringList& WrittenKeys() const { return m_keys; }

    bool HasChanges() const override { return !(m_mine == m_base); }
    void Written() override;

protected:
    bool Apply(xmlNode* root) override;

private:
    sSiteNode m_base;
    sSiteNode m_mine;
    QStringList m_keys;
};

// One site's new name (the last of its entries in a breadth-first walk), unless the list
// names a site so already.
class CSiteRename : public CSiteListFile
{
public:
    CSiteRename(const QString& oldName, const QString& newName) : m_oldName(oldName), m_newName(newName) {}
    // Whether the list named a site so already (it is then left as it was).
    bool Found() const { return m_found; }

    bool HasChanges() const override { return true; }
    void Written() override {}

protected:
    bool Apply(xmlNode* root) override;

private:
    QString m_oldName;
    QString m_newName;
    bool m_found = false;
};
