// The meter history deleted when a helper of its own finds the level enough.
// refused with: no matching function for call to 'CAppCore::DeleteHistoryFile\(\)'|too few arguments to function 'void CAppCore::DeleteHistoryFile
#include "core/app/AppCore.h"

namespace {

bool Enough(int level, EAct act) { return level >= ActRow(act).level; }

} // namespace

void DeleteHistory()
{
    if (Enough(AppCore()->GetUserLevel(), EAct::HistoryDelete))
        AppCore()->DeleteHistoryFile();
}
