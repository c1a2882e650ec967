// The meter history deleted on the login's level, compared by the library's comparison object.
// refused with: no matching function for call to 'CAppCore::DeleteHistoryFile\(\)'|too few arguments to function 'void CAppCore::DeleteHistoryFile
#include "core/app/AppCore.h"

#include <functional>

void DeleteHistory()
{
    if (std::greater_equal<>()(AppCore()->GetUserLevel(), ActLevel(EAct::HistoryDelete)))
        AppCore()->DeleteHistoryFile();
}
