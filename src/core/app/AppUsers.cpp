// The user level and the password list of the application.
#include "core/app/AppCore.h"

#include "core/app/users/UserLevels.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/Ini.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/PasswordsTextIds.h"
#include "core/util/textids/UsersTextIds.h"

QString CAppCore::GetUserLevelName() const
{
    return UserLevelName(m_userLevel);
}

QString CAppCore::GetUserCaption() const
{
    return m_userName.isEmpty() ? UserLevelCaption(m_userLevel) : m_userName;
}

void CAppCore::SetUser(int level, const QString& userName)
{
    if (level == m_userLevel && userName == m_userName)
        return;
    // The logout line still names the user who leaves.
    if (m_userLevel != USER_LEVEL_MONITOR)
        AddHistoryEntry({}, LoadLangString(IDS_LOGGED_OUT));
    m_userLevel = level;
    m_userName = userName;
    if (m_userLevel != USER_LEVEL_MONITOR)
        AddHistoryEntry({}, Sprintf(LoadLangString(IDS_LOGGED_IN_AS), GetUserLevelName()));
    SendMessageToAllFrames(WM_APP_USER_LEVEL_CHANGED, 0, 0);
}

void CAppCore::ReadPasswords(std::vector<sJbPw>& list) const
{
    list.clear();
    if (m_ini)
        ::ReadPasswords(*m_ini, list);
}

bool CAppCore::SavePasswords(const std::vector<sJbPw>& read, const std::vector<sJbPw>& list,
                             QList<sLeftOutChange>* leftOut, QObject* owner)
{
    QString error;
    if (!m_ini || ::SavePasswords(*m_ini, read, list, leftOut, &error) || m_ini->IsDamaged())
        return true;
    ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s\n\n%s", SettingsNotSavedMessage(error),
                      LoadLangString(IDS_PASSWORD_LIST_NOT_SAVED));
    return false;
}

void CAppCore::EnableDdeServer(bool on)
{
    m_settings.enableDdeServer = on;
}
