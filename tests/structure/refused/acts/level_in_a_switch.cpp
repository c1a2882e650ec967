// The meter history deleted in a switch over the login's level.
// refused with: no matching function for call to 'CAppCore::DeleteHistoryFile\(\)'|too few arguments to function 'void CAppCore::DeleteHistoryFile
#include "core/app/AppCore.h"

void DeleteHistory()
{
    switch (AppCore()->GetUserLevel()) {
    case USER_LEVEL_EXPERT:
        AppCore()->DeleteHistoryFile();
        break;
    default:
        break;
    }
}
