// The meter history deleted on the login's level, its comparison written across two lines.
// refused with: no matching function for call to 'CAppCore::DeleteHistoryFile\(\)'|too few arguments to function 'void CAppCore::DeleteHistoryFile
#include "core/app/AppCore.h"

void DeleteHistory()
{
    if (AppCore()->GetUserLevel( )
        >= USER_LEVEL_EXPERT)
        AppCore()->DeleteHistoryFile();
}
