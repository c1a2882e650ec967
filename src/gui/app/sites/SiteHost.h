#pragma once
// What the site dialogs need of the application beyond its core: where site files live,
// which sites are open, and renaming. The application implements it.
#include <QString>

class QWidget;

class CSiteHost
{
public:
    virtual ~CSiteHost() = default;
    // The site file of a site name (empty: the loaded site's).
    virtual QString GetSiteFilePath(const QString& name = {}) const = 0;
    virtual QString GetSitesXmlPath() const = 0;
    // True while a running instance (this one included) holds the site's lock.
    virtual bool IsSiteInUse(const QString& name) const = 0;
    // False, after telling the user why, for a name a new site cannot have. takesFile: the
    // site file of the name is there and the new site takes it.
    virtual bool CheckNewSiteName(QWidget* parent, const QString& name, bool takesFile = false) = 0;
    // Renames the loaded site: its file, its entry in the site list and its lock. False,
    // after telling the user why, when the site keeps its name.
    virtual bool RenameSite(const QString& name) = 0;
};

// The application registers itself while it exists; null before and after.
CSiteHost* SiteHost();
void SetSiteHost(CSiteHost* host);
