#pragma once
// Another program on the same settings file: it changes the user list as its password list
// would save it, or a level password, while this program runs. Its store must reach the file
// by another path (a linked folder): Qt shares one store per path within a process.
#include "core/app/users/PasswordHash.h"
#include "core/app/users/Passwords.h"
#include "core/app/users/UserLevels.h"
#include "core/util/Ini.h"
#include "core/util/Md5.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

struct sTestUser
{
    QString name;
    QChar letter; // 'O', 'C' or 'E'
    QString password;
};

// The list of the store made anew with these users, their passwords hashed.
inline void ResetUsers(CIni& ini, const std::vector<sTestUser>& users)
{
    ini.Reload();
    ini.DeleteSectionKeys(PASSWORDS_SECTION);
    for (const sTestUser& user : users)
        ini.WriteString(PASSWORDS_SECTION, user.name, user.letter + user.password);
    ASSERT_TRUE(ini.Flush());
    std::vector<sJbPw> hashed;
    ReadPasswords(ini, hashed);
}

inline QString TestMd5(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return CMd5::CMd5FromData(bytes.constData(), bytes.size()).GetDigest();
}

class COtherProgramUsers
{
public:
    explicit COtherProgramUsers(CIni& other) : m_other(other) {}

    void Add(const QString& name, int level, const QString& password)
    {
        Change([&](std::vector<sJbPw>& list) { list.push_back({name, HashPassword(password), level}); });
    }
    void Remove(const QString& name)
    {
        Change([&](std::vector<sJbPw>& list) { std::erase_if(list, [&](const sJbPw& u) { return u.userName == name; }); });
    }
    void Rename(const QString& name, const QString& newName)
    {
        Each(name, [&](sJbPw& user) { user.userName = newName; });
    }
    void SetLevel(const QString& name, int level)
    {
        Each(name, [&](sJbPw& user) { user.level = level; });
    }
    void SetPassword(const QString& name, const QString& password)
    {
        Each(name, [&](sJbPw& user) { user.passwordHash = HashPassword(password); });
    }
    void SetLevelPassword(int level, const QString& password)
    {
        m_other.Reload();
        m_other.WriteString(SETTINGS_SECTION, level == USER_LEVEL_EXPERT ? LEVEL3_DIGEST_KEY : LEVEL2_DIGEST_KEY,
                            TestMd5(password));
        ASSERT_TRUE(m_other.Flush());
    }

private:
    void Change(const std::function<void(std::vector<sJbPw>&)>& change)
    {
        std::vector<sJbPw> read;
        ReadPasswords(m_other, read);
        std::vector<sJbPw> list = read;
        change(list);
        ASSERT_TRUE(SavePasswords(m_other, read, list));
    }
    void Each(const QString& name, const std::function<void(sJbPw&)>& change)
    {
        Change([&](std::vector<sJbPw>& list) {
            for (sJbPw& user : list)
                if (user.userName == name)
                    change(user);
        });
    }

    CIni& m_other;
};
