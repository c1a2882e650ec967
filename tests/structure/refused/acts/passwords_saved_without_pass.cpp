// The password list saved on the login's level.
// refused with: no matching function for call to 'CAppCore::SavePasswords\(|cannot convert 'const std::vector<sJbPw>' to 'CActPass<EAct::ManagePasswords>'
#include "core/app/AppCore.h"

bool Save(const std::vector<sJbPw>& read, const std::vector<sJbPw>& list)
{
    return AppCore()->GetUserLevel() == USER_LEVEL_EXPERT && AppCore()->SavePasswords(read, list);
}
