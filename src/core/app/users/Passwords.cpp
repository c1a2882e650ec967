#include "core/app/users/Passwords.h"

#include "core/app/users/PasswordHash.h"
#include "core/app/users/UserLevels.h"
#include "core/util/Ini.h"

#include <QMap>
#include <QStringList>

int LevelOfPasswordLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'O': return USER_LEVEL_OPERATOR;
    case u'C': return USER_LEVEL_CONFIGURATOR;
    case u'E': return USER_LEVEL_EXPERT;
    default: return USER_LEVEL_MONITOR;
    }
}

QChar PasswordLetterOfLevel(int level)
{
    switch (level) {
    case USER_LEVEL_OPERATOR: return u'O';
    case USER_LEVEL_CONFIGURATOR: return u'C';
    case USER_LEVEL_EXPERT: return u'E';
    default: return QChar();
    }
}

void ReadPasswords(CIni& ini, std::vector<sJbPw>& list)
{
    list.clear();
    // The users as the file holds them now: another program may have added, removed or
    // changed some since this one last read it, and a removed user must not log in here.
    ini.Reload();
    QStringList names;
    ini.GetKeyNames(names, PASSWORDS_SECTION);
    bool hashed = false;
    for (const QString& name : names) {
        const QString value = ini.GetString(PASSWORDS_SECTION, name, {});
        if (value.size() < 2)
            continue;
        const int level = LevelOfPasswordLetter(value[0]);
        if (level == USER_LEVEL_MONITOR)
            continue;
        QString hash = value.mid(1);
        // A password written by hand is stored hashed at once, so it is hashed only once;
        // only where the file still holds it, never over a password another program set since.
        if (!IsPasswordHash(hash)) {
            hash = HashPassword(hash);
            ini.ReplaceString(PASSWORDS_SECTION, name, value, value[0] + hash);
            hashed = true;
        }
        list.push_back({name, hash, level});
    }
    if (hashed)
        ini.Flush();
}

bool SavePasswords(CIni& ini, const std::vector<sJbPw>& list, QString* error)
{
    // The section as the list makes it, a later entry of a name replacing an earlier one.
    // Only the users this program read and the list changed are written: one another
    // program added meanwhile was never read here and stays.
    QMap<QString, QString> values;
    for (const sJbPw& entry : list) {
        const QChar letter = PasswordLetterOfLevel(entry.level);
        if (!letter.isNull())
            values.insert(entry.userName, letter + entry.passwordHash);
    }
    ini.DeleteSectionKeys(PASSWORDS_SECTION);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ini.WriteString(PASSWORDS_SECTION, it.key(), *it);
    return ini.Flush(error);
}
