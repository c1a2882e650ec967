// Another site file's meters imported into the site on the login's level.
// refused with: no matching function for call to 'CAppCore::LoadSiteFile\(const QString&, bool\)'
#include "core/app/AppCore.h"

bool Import(const QString& path)
{
    return AppCore()->GetUserLevel() >= ActLevel(EAct::SiteMeters) && AppCore()->LoadSiteFile(path, true);
}
