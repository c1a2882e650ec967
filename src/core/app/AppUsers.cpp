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

#include <QCoreApplication>

QString CAppCore::GetUserLevelName() const
{
    return UserLevelName(m_userLevel);
}

QString CAppCore::GetUserCaption() const
{
    return m_userName.isEmpty() ? UserLevelCaption(m_userLevel) : m_userName;
}

void CAppCore::SetUser(int level, const QString& userName, const QString* credential)
{
    m_credential = credential ? *credential : LoginCredential(m_ini.get(), level, userName);
    if (ChangeUser(level, userName))
        SendMessageToAllFrames(WM_APP_USER_LEVEL_CHANGED, 0, 0);
}

bool CAppCore::ChangeUser(int level, const QString& userName)
{
    if (level == m_userLevel && userName == m_userName)
        return false;
    // The logout line still names the user who leaves.
    if (m_userLevel != USER_LEVEL_MONITOR)
        AddHistoryEntry({}, LoadLangString(IDS_LOGGED_OUT));
    m_userLevel = level;
    m_userName = userName;
    if (m_userLevel != USER_LEVEL_MONITOR)
        AddHistoryEntry({}, Sprintf(LoadLangString(IDS_LOGGED_IN_AS), GetUserLevelName()));
    return true;
}

int CAppCore::UserLevelNow(QString* change)
{
    // Without a settings store there is no user list to ask: the login holds.
    if (!m_ini)
        return m_userLevel;
    const int held = LevelStillHeld(*m_ini, m_userLevel, m_userName, m_credential, change);
    if (held >= m_userLevel)
        return m_userLevel;
    ChangeUser(held, held > USER_LEVEL_MONITOR ? m_userName : QString());
    // Not from inside the act that asked (an edit that ends, a page's form being written):
    // the windows lock and hide what the level no longer opens once it is over.
    if (QCoreApplication* loop = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(loop, [] {
            if (CAppCore* app = AppCore())
                app->SendMessageToAllFrames(WM_APP_USER_LEVEL_CHANGED, 0, 0);
        }, Qt::QueuedConnection);
    }
    return held;
}

void CAppCore::ReadPasswords(std::vector<sJbPw>& list) const
{
    list.clear();
    if (m_ini)
        ::ReadPasswords(*m_ini, list);
}

bool CAppCore::SavePasswords(CActPass<EAct::ManagePasswords>, const std::vector<sJbPw>& read,
                             const std::vector<sJbPw>& list, QList<sLeftOutChange>* leftOut, QObject* owner)
{
    QString error;
    if (!m_ini || ::SavePasswords(*m_ini, read, list, leftOut, &error) || m_ini->IsDamaged()) {
        // A user who gave herself a new password here keeps her login, on the new one, where
        // the list now holds it.
        for (const sJbPw& user : list) {
            if (!m_userName.isEmpty() && user.userName == m_userName
                && LoginCredential(m_ini.get(), m_userLevel, m_userName) == user.passwordHash)
                m_credential = user.passwordHash;
        }
        return true;
    }
    ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s\n\n%s", SettingsNotSavedMessage(error),
                      LoadLangString(IDS_PASSWORD_LIST_NOT_SAVED));
    return false;
}

void CAppCore::EnableDdeServer(bool on)
{
    m_settings.enableDdeServer = on;
}
