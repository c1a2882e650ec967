#pragma once
// The password list: named users with a level, kept in the settings section "passwords"
// as key = user name, value = level letter ('O', 'C', 'E') + the password's salted hash.
#include "core/app/users/UserLevels.h"
#include "core/util/SharedFile.h"
#include "core/util/UserLevel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class CIni;

inline const QString PASSWORDS_SECTION = QStringLiteral("passwords");

struct sJbPw
{
    QString userName;
    QString passwordHash; // PasswordHash.h form
    int level = USER_LEVEL_OPERATOR; // Operator, Configurator or Expert
};

// The level of a storage letter (upper case only), Monitor for any other character.
int LevelOfPasswordLetter(QChar letter);
// The storage letter of a level 1..3, a null character for any other level.
QChar PasswordLetterOfLevel(int level);

// Empties the list, then appends one entry per well-formed value in the store's key
// order, as the file holds them now. A value holding a plain password (written by hand) is
// replaced in the store by its hash on reading, where the file still holds it.
void ReadPasswords(CIni& ini, std::vector<sJbPw>& list);
// Saves the changes that the list, as an editor made it of read (ReadPasswords), makes to
// the users of levels 1..3 (a repeated user name keeps the later entry): each user it added,
// changed (password or level) or removed, and each renamed one (a row whose name changed and
// whose password stayed: the old name removed and the new one added, both or neither). Each
// change goes into the file only where the file still holds the user as read (an added one:
// where the file has no user of that name), so that a change never brings back a user or a
// password that another program removed or replaced meanwhile, nor replaces a user it added;
// leftOut, when given, gets the changes left out for that, with the user's name. A user
// another program added meanwhile stays. Values that are no user (Passwords.h's storage form)
// vanish, where the file still holds them. False, with the reason in error when given, when
// the store could not be written: the changes are then dropped, and no later save writes
// them (a damaged store, which is never written, keeps them for the session).
bool SavePasswords(CIni& ini, const std::vector<sJbPw>& read, const std::vector<sJbPw>& list,
                   QList<sLeftOutChange>* leftOut = nullptr, QString* error = nullptr);
