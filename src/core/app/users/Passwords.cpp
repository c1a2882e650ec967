#include "core/app/users/Passwords.h"

#include "core/app/users/PasswordHash.h"
#include "core/util/Ini.h"

#include <QStringList>

int LevelOfPasswordLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'O': return 1;
    case u'C': return 2;
    case u'E': return 3;
    default: return 0;
    }
}

QChar PasswordLetterOfLevel(int level)
{
    switch (level) {
    case 1: return u'O';
    case 2: return u'C';
    case 3: return u'E';
    default: return QChar();
    }
}

void ReadPasswords(const CIni& ini, std::vector<sJbPw>& list)
{
    list.clear();
    QStringList names;
    ini.GetKeyNames(names, PASSWORDS_SECTION);
    for (const QString& name : names) {
        const QString value = ini.GetString(PASSWORDS_SECTION, name, {});
        if (value.size() < 2)
            continue;
        const int level = LevelOfPasswordLetter(value[0]);
        if (level == 0)
            continue;
        const QString rest = value.mid(1);
        list.push_back({name, IsPasswordHash(rest) ? rest : HashPassword(rest), level});
    }
}

void SavePasswords(CIni& ini, const std::vector<sJbPw>& list)
{
    ini.DeleteSectionKeys(PASSWORDS_SECTION);
    for (const sJbPw& entry : list) {
        const QChar letter = PasswordLetterOfLevel(entry.level);
        if (!letter.isNull())
            ini.WriteString(PASSWORDS_SECTION, entry.userName, letter + entry.passwordHash);
    }
    ini.Flush();
}
