// A meter added beside the site's first on the login's level.
// refused with: no matching function for call to 'CAppCore::AddUsm\(const sUsmSettings&, const QString&, int, int, bool\)'
#include "core/app/AppCore.h"
#include "core/meter/usm/UsmSettings.h"

CUSM* Add(const sUsmSettings& settings, const QString& name)
{
    if (AppCore()->GetUserLevel() < ActLevel(EAct::SiteMeters))
        return nullptr;
    return AppCore()->AddUsm(settings, name, 0, 0, true);
}
