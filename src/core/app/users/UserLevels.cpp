/*
 * Decides which user level a password opens and whether a login still stands. CheckUserPassword
 * tries the level's own digest first and the password list second, and hands back the digest or
 * hash that matched. LevelStillHeld later reads the store again and compares that credential with
 * what is there now, finding a named user through ListedUser as LoginCredential does. No state is
 * kept here between calls: the passwords live in the CIni store, and the caller keeps level, name
 * and credential.
 */
#include "core/app/users/UserLevels.h"

#include "core/app/users/PasswordHash.h"
#include "core/app/users/Passwords.h"
#include "core/platform/Format.h"
#include "core/util/CodePage.h"
#include "core/util/Ini.h"
#include "core/util/LangStrings.h"
#include "core/util/Md5.h"
#include "core/util/textids/UsersTextIds.h"

#include <optional>
#include <vector>

QString UserLevelCaption(int level)
{
    switch (level) {
    case USER_LEVEL_CONFIGURATOR: return LoadLangString(IDS_CAPTION_CONFIGURATOR);
    case USER_LEVEL_EXPERT: return LoadLangString(IDS_CAPTION_EXPERT);
    default: return {};
    }
}

int UserLevelFromCommandLineName(const QString& name)
{
    if (name == u"Operator")
        return USER_LEVEL_OPERATOR;
    if (name == u"Configurator")
        return USER_LEVEL_CONFIGURATOR;
    if (name == u"Expert")
        return USER_LEVEL_EXPERT;
    return USER_LEVEL_MONITOR;
}

QString LevelPasswordDigest(const CIni* ini, int level)
{
    QString key, def;
    if (level == USER_LEVEL_CONFIGURATOR) {
        key = LEVEL2_DIGEST_KEY;
        def = LEVEL2_DIGEST_DEFAULT;
    } else if (level == USER_LEVEL_EXPERT) {
        key = LEVEL3_DIGEST_KEY;
        def = LEVEL3_DIGEST_DEFAULT;
    } else {
        return {};
    }
    // Without a store the default digest stands, so the result is empty for levels other than 2
    // and 3.
    return ini ? ini->GetString(SETTINGS_SECTION, key, def) : def;
}

bool CheckUserPassword(CIni* ini, const QString& password, int level, QString* userName, QString* credential)
{
    // The level passwords as the file holds them now: another program may have changed one.
    if (ini)
        ini->Reload();
    const QString digest = LevelPasswordDigest(ini, level);
    // Operator has no level password, so its digest is empty and the list alone can open it.
    if (!digest.isEmpty()) {
        // The digest covers the ANSI bytes, not the UTF-16 text; a digest for the settings has to
        // be made from the same bytes.
        const QByteArray bytes = WideToAnsi(password);
        const QString entered = CMd5::CMd5FromData(bytes.constData(), bytes.size()).GetDigest();
        if (ConstantTimeEquals(entered.toLatin1(), digest.toLatin1())) {
            // The empty name marks a login by level password: LoginCredential and LevelStillHeld
            // take it as that.
            if (userName)
                userName->clear();
            if (credential)
                *credential = digest;
            return true;
        }
    }
    if (!ini)
        return false;
    std::vector<sJbPw> list;
    // This may write to the file, since plain passwords are hashed on reading; hence ini is not
    // const.
    ReadPasswords(*ini, list);
    for (const sJbPw& entry : list) {
        // The level must match exactly: an Expert entry's password does not open Configurator.
        if (entry.level == level && VerifyPassword(password, entry.passwordHash)) {
            if (userName)
                *userName = entry.userName;
            if (credential)
                *credential = entry.passwordHash;
            return true;
        }
    }
    return false;
}

namespace {

// The named user of the list, as the store holds it now.
std::optional<sJbPw> ListedUser(CIni& ini, const QString& userName)
{
    std::vector<sJbPw> list;
    ReadPasswords(ini, list);
    for (const sJbPw& entry : list) {
        if (entry.userName == userName)
            return entry;
    }
    return std::nullopt;
}

} // namespace

QString LoginCredential(CIni* ini, int level, const QString& userName)
{
    if (level <= USER_LEVEL_MONITOR)
        return {};
    if (userName.isEmpty())
        return LevelPasswordDigest(ini, level);
    if (!ini)
        return {};
    const std::optional<sJbPw> user = ListedUser(*ini, userName);
    return user ? user->passwordHash : QString();
}

int LevelStillHeld(CIni& ini, int level, const QString& userName, const QString& credential, QString* change)
{
    if (level <= USER_LEVEL_MONITOR)
        return USER_LEVEL_MONITOR;
    const QString monitor = UserLevelName(USER_LEVEL_MONITOR);
    QString why;
    int held = level;
    if (userName.isEmpty()) {
        // LevelPasswordDigest does not reload by itself, unlike ListedUser, whose ReadPasswords
        // does.
        ini.Reload();
        if (LevelPasswordDigest(&ini, level) != credential) {
            why = Sprintf(LoadLangString(IDS_LEVEL_PASSWORD_CHANGED_ELSEWHERE), UserLevelName(level), monitor);
            held = USER_LEVEL_MONITOR;
        }
    } else if (const std::optional<sJbPw> user = ListedUser(ini, userName); !user) {
        why = Sprintf(LoadLangString(IDS_USER_REMOVED_ELSEWHERE), userName, monitor);
        held = USER_LEVEL_MONITOR;
    } else if (user->passwordHash != credential) {
        why = Sprintf(LoadLangString(IDS_USER_REPASSWORDED_ELSEWHERE), userName, monitor);
        held = USER_LEVEL_MONITOR;
    } else if (user->level < level) {
        // A user logged in at 3 and now listed at 1 drops to 1; one logged in at 2 and now listed
        // at 3 stays at 2 until a new login.
        held = user->level;
        why = Sprintf(LoadLangString(IDS_USER_LOWERED_ELSEWHERE), userName, UserLevelName(held), UserLevelName(held));
    }
    // When nothing was lost, change keeps what the caller had in it.
    if (change && held < level)
        *change = why;
    return held;
}
