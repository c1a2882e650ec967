// A meter taken out of the site on the login's level.
// refused with: no matching function for call to 'CAppCore::RemoveUsm\(CUSM\*&\)'
#include "core/app/AppCore.h"

void Delete(CUSM* meter)
{
    if (AppCore()->GetUserLevel() >= ActLevel(EAct::SiteMeters))
        AppCore()->RemoveUsm(meter);
}
