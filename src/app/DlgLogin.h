#pragma once
// Logging in at a user level. Minimal until the login dialog and the password list exist:
// a login by level name is refused.
#include <QString>

class CDlgLogin
{
public:
    // "Monitor", "Operator", "Configurator" or "Expert" with the password; true when the
    // user is now logged in at that level.
    static bool LoginByLevelName(const QString& levelName, const QString& password);
};
