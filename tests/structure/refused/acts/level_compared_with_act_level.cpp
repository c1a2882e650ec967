// The meter history deleted on the login's level, compared with the act's own level.
// refused with: no matching function for call to 'CAppCore::DeleteHistoryFile\(\)'|too few arguments to function 'void CAppCore::DeleteHistoryFile
#include "core/app/AppCore.h"

void DeleteHistory()
{
    if (AppCore()->GetUserLevel() >= ActLevel(EAct::HistoryDelete))
        AppCore()->DeleteHistoryFile();
}
