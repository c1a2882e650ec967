// A meter moved in the site's list on the login's level.
// refused with: no matching function for call to 'CAppCore::MoveUsm\(int&, int&\)'
#include "core/app/AppCore.h"

void Move(int from, int to)
{
    if (AppCore()->GetUserLevel() >= ActLevel(EAct::SiteMeters))
        AppCore()->MoveUsm(from, to);
}
