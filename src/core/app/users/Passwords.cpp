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

namespace {

// The user of the read list that the entry changes: the one of its name, else one that the
// list no longer names and whose password the entry kept (a renamed row). Hashes are salted:
// two users never have the same one unless one was copied from the other.
const sJbPw* ReadUserOf(const std::vector<sJbPw>& read, const QMap<QString, sJbPw>& list, const sJbPw& entry)
{
    const sJbPw* renamed = nullptr;
    for (const sJbPw& user : read) {
        if (user.userName == entry.userName)
            return &user;
        if (!renamed && user.passwordHash == entry.passwordHash && !list.contains(user.userName))
            renamed = &user;
    }
    return renamed;
}

} // namespace

bool SavePasswords(CIni& ini, const std::vector<sJbPw>& read, const std::vector<sJbPw>& list,
                   QStringList* removedMeanwhile, QString* error)
{
    // The section as the list makes it, a later entry of a name replacing an earlier one.
    // Only the users this program read and the list changed are written: one another
    // program added meanwhile was never read here and stays.
    QMap<QString, sJbPw> users;
    for (const sJbPw& entry : list) {
        if (!PasswordLetterOfLevel(entry.level).isNull())
            users.insert(entry.userName, entry);
    }
    ini.DeleteSectionKeys(PASSWORDS_SECTION);
    for (const sJbPw& user : users) {
        const QString value = PasswordLetterOfLevel(user.level) + user.passwordHash;
        // A user another program removed meanwhile stays removed, whatever this list did to
        // the user: a new password or level would otherwise bring the user back.
        if (const sJbPw* was = ReadUserOf(read, users, user))
            ini.WriteStringWhereKept(PASSWORDS_SECTION, user.userName, value, was->userName);
        else
            ini.WriteString(PASSWORDS_SECTION, user.userName, value);
    }
    const bool saved = ini.Flush(error);
    const QStringList removed = ini.TakeRemovedMeanwhile(PASSWORDS_SECTION);
    if (removedMeanwhile)
        *removedMeanwhile = removed;
    return saved;
}
