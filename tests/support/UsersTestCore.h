#pragma once
// An application core for the user tests: its own settings store, counted broadcasts and
// the meter-history lines it was asked to write.
#include "core/app/AppCore.h"
#include "core/app/users/PasswordHash.h"
#include "core/app/users/Passwords.h"
#include "support/IsolatedSettings.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

class CUsersTestCore : public CAppCore
{
public:
    CUsersTestCore()
    {
        SetPasswordHashIterations(8);
        m_settingsDir = m_dir.path();
        IsolateSettings(m_dir.path());
        m_ini = std::make_unique<CIni>(QStringLiteral("quorvalent-users-test"));
        m_ini->DeleteSectionKeys(PASSWORDS_SECTION);
        m_ini->DeleteSectionKeys(SETTINGS_SECTION);
    }
    ~CUsersTestCore() override
    {
        m_ini->DeleteSectionKeys(PASSWORDS_SECTION);
        m_ini->DeleteSectionKeys(SETTINGS_SECTION);
    }
    void SendMessageToAllFrames(unsigned message, std::uintptr_t, std::intptr_t) override { messages.push_back(message); }
    bool IsCommandLineMeter() const override { return commandLineMeter; }
    // The meter history's lines as "usm|op|msg".
    QStringList History() const
    {
        std::vector<sUsmHistEntry> entries;
        ReadHistory(entries);
        QStringList lines;
        for (const sUsmHistEntry& e : entries)
            lines << e.usm + u'|' + e.op + u'|' + e.msg;
        return lines;
    }
    void ClearHistory() { QFile::remove(GetHistoryPath()); }
    void SetExecutableDir(const QString& dir) { m_executableDir = dir; }
    void AddUser(const QString& name, QChar letter, const QString& password)
    {
        m_ini->WriteString(PASSWORDS_SECTION, name, letter + password);
    }

    std::vector<unsigned> messages;
    bool commandLineMeter = false; // the program runs on a meter of its command line

private:
    QTemporaryDir m_dir;
};
