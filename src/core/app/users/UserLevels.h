#pragma once
// The four user levels, their names, and the password check that opens a level: the
// level passwords of Configurator and Expert (MD5 digests kept as settings), then the
// password list.
#include "core/util/UserLevel.h"

#include <QString>

class CIni;

// The level passwords: settings "PasswordDigestConfigurator" and "PasswordDigestExpert"
// of section "Settings", each the MD5 of the password as 32 lower-case hex digits.
inline const QString LEVEL2_DIGEST_KEY = QStringLiteral("PasswordDigestConfigurator");
inline const QString LEVEL3_DIGEST_KEY = QStringLiteral("PasswordDigestExpert");
inline const QString LEVEL2_DIGEST_DEFAULT = QStringLiteral("8d04a3e6c19b57f2e0d8c4a61b3f7e95");
inline const QString LEVEL3_DIGEST_DEFAULT = QStringLiteral("c3e85d1f60a27b94d5f1e08c3a6b2d71");

// What names a user who logged in with a level password: "Xov Konfigurator", "Xov
// Experte"; empty for the other levels.
QString UserLevelCaption(int level);
// "Monitor" 0, "Operator" 1, "Configurator" 2, "Expert" 3 (exact), any other name 0.
int UserLevelFromCommandLineName(const QString& name);

// The level password's digest of level 2 or 3 (the setting, else its default); empty
// for other levels.
QString LevelPasswordDigest(const CIni* ini, int level);

// True when the password opens the level: the level password of levels 2 and 3 (the user
// name becomes empty), else the first list entry of that level with that password (the
// user name becomes the entry's). credential, when given, gets what the login rests on: the
// level password's digest, or the entry's password hash. userName may be null.
bool CheckUserPassword(CIni* ini, const QString& password, int level, QString* userName,
                       QString* credential = nullptr);

// What a login at level as userName (empty: with the level password) rests on as the store
// holds it now: the level password's digest, or the named user's password hash (empty when
// the list has no user of that name).
QString LoginCredential(CIni* ini, int level, const QString& userName);
// The level a user who logged in at level as userName on credential still has as the store
// holds it now, read anew: none (Monitor) once another program removed her, gave her a new
// password or changed the level password she logged in with; her level in the list once it
// was lowered (never more than she logged in with). When less than level, change gets the
// sentence that says so, naming the level now.
int LevelStillHeld(CIni& ini, int level, const QString& userName, const QString& credential, QString* change);
