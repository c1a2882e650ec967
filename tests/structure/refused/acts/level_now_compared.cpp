// The meter history deleted on the level the user list holds now, read beside MayAct.
// refused with: no matching function for call to 'CAppCore::DeleteHistoryFile\(\)'|too few arguments to function 'void CAppCore::DeleteHistoryFile
#include "core/app/AppCore.h"

void DeleteHistory()
{
    if (UserLevelSource() && UserLevelSource()->UserLevelNow(nullptr) >= USER_LEVEL_EXPERT)
        AppCore()->DeleteHistoryFile();
}
