// A meter of the site renamed on the login's level.
// refused with: no matching function for call to 'CAppCore::RenameUsm\(CUSM\*&, const QString&\)'
#include "core/app/AppCore.h"

bool Rename(CUSM* meter, const QString& name)
{
    return AppCore()->GetUserLevel() >= ActLevel(EAct::SiteMeters) && AppCore()->RenameUsm(meter, name);
}
