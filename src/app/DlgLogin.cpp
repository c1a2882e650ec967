/*
 * Answers a login by level name with false, whatever the name and password.
 */
#include "app/DlgLogin.h"

bool CDlgLogin::LoginByLevelName(const QString&, const QString&)
{
    return false;
}
