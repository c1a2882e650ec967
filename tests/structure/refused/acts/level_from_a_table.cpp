// The meter history deleted when a table of its own holds the level enough.
// refused with: no matching function for call to 'CAppCore::DeleteHistoryFile\(\)'|too few arguments to function 'void CAppCore::DeleteHistoryFile
#include "core/app/AppCore.h"

namespace {

constexpr bool DELETES[] = {false, false, false, true};

} // namespace

void DeleteHistory()
{
    if (DELETES[AppCore()->GetUserLevel()])
        AppCore()->DeleteHistoryFile();
}
