#pragma once
// The password list: named users with a level, kept in the settings section "passwords"
// as key = user name, value = level letter ('O', 'C', 'E') + the password's salted hash.
#include "core/app/users/UserLevels.h"
#include "core/util/UserLevel.h"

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
// Makes the section's values those of the list's entries of levels 1..3 (a repeated user
// name keeps the later entry) for the users this program read or wrote; a user another
// program added since stays. The list is what an editor made of read (ReadPasswords): a
// change to a user of read (by name, or a renamed one by its password) whom another program
// removed meanwhile is not written, and removedMeanwhile, when given, gets that user's name.
// False, with the reason in error when given, when the store could not be written.
bool SavePasswords(CIni& ini, const std::vector<sJbPw>& read, const std::vector<sJbPw>& list,
                   QStringList* removedMeanwhile = nullptr, QString* error = nullptr);
