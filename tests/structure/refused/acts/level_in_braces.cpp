// The meter history deleted on the login's level, put into a name by braces first.
// refused with: no matching function for call to 'CAppCore::DeleteHistoryFile\(\)'|too few arguments to function 'void CAppCore::DeleteHistoryFile
#include "core/app/AppCore.h"

void DeleteHistory()
{
    const int level{AppCore()->GetUserLevel()};
    const bool expert{level > USER_LEVEL_CONFIGURATOR};
    if (expert)
        AppCore()->DeleteHistoryFile();
}
