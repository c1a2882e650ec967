#include "core/app/users/Passwords.h"

#include "core/app/users/PasswordHash.h"
#include "core/app/users/UserLevels.h"
#include "core/util/Ini.h"

#include <QMap>
#include <QSet>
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

namespace {

// The value that stores the user: level letter and password hash.
QString StoredValue(const sJbPw& user)
{
    return PasswordLetterOfLevel(user.level) + user.passwordHash;
}

// Whether the stored value names a user: a level letter and something after it.
bool IsUserValue(const QString& value)
{
    return value.size() >= 2 && LevelOfPasswordLetter(value[0]) != USER_LEVEL_MONITOR;
}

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
        if (!IsUserValue(value))
            continue;
        QString hash = value.mid(1);
        // A password written by hand is stored hashed at once, so it is hashed only once;
        // only where the file still holds it, never over a password another program set since.
        if (!IsPasswordHash(hash)) {
            hash = HashPassword(hash);
            ini.ReplaceString(PASSWORDS_SECTION, name, value, value[0] + hash);
            hashed = true;
        }
        list.push_back({name, hash, LevelOfPasswordLetter(value[0])});
    }
    if (hashed)
        ini.Flush();
}

bool SavePasswords(CIni& ini, const std::vector<sJbPw>& read, const std::vector<sJbPw>& list,
                   QList<sLeftOutChange>* leftOut, QString* error)
{
    // The section as the list makes it, a later entry of a name replacing an earlier one.
    QMap<QString, sJbPw> users;
    for (const sJbPw& entry : list) {
        if (!PasswordLetterOfLevel(entry.level).isNull())
            users.insert(entry.userName, entry);
    }
    // Each change carries the user as read, and goes in only where the file still holds that.
    QSet<QString> shown;
    QSet<QString> renamed;
    for (const sJbPw& user : users) {
        shown.insert(user.userName);
        const QString value = StoredValue(user);
        const sJbPw* was = ReadUserOf(read, users, user);
        if (!was) {
            ini.ChangeEntries(PASSWORDS_SECTION, {{user.userName, std::nullopt, value}});
        } else if (was->userName != user.userName) {
            renamed.insert(was->userName);
            ini.ChangeEntries(PASSWORDS_SECTION,
                              {{was->userName, StoredValue(*was), std::nullopt}, {user.userName, std::nullopt, value}});
        } else if (StoredValue(*was) != value) {
            ini.ChangeEntries(PASSWORDS_SECTION, {{user.userName, StoredValue(*was), value}});
        }
    }
    for (const sJbPw& user : read) {
        shown.insert(user.userName);
        if (!users.contains(user.userName) && !renamed.contains(user.userName))
            ini.ChangeEntries(PASSWORDS_SECTION, {{user.userName, StoredValue(user), std::nullopt}});
    }
    // What the store read of the section that is no user goes with the save.
    QStringList names;
    ini.GetKeyNames(names, PASSWORDS_SECTION);
    for (const QString& name : names) {
        const QString value = ini.GetString(PASSWORDS_SECTION, name, {});
        if (!shown.contains(name) && !IsUserValue(value))
            ini.ChangeEntries(PASSWORDS_SECTION, {{name, value, std::nullopt}});
    }
    const bool saved = ini.Flush(error);
    if (!saved && !ini.IsDamaged())
        ini.DiscardChanges(PASSWORDS_SECTION);
    QList<sLeftOutChange> out = ini.TakeLeftOut(PASSWORDS_SECTION);
    out.removeIf([&shown](const sLeftOutChange& change) { return !shown.contains(change.entry); });
    if (leftOut)
        *leftOut = out;
    return saved;
}
