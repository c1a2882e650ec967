#include "core/app/users/UserLevels.h"

#include "core/app/users/PasswordHash.h"
#include "core/app/users/Passwords.h"
#include "core/util/CodePage.h"
#include "core/util/Ini.h"
#include "core/util/LangStrings.h"
#include "core/util/Md5.h"
#include "core/util/textids/UsersTextIds.h"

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
    return ini ? ini->GetString(SETTINGS_SECTION, key, def) : def;
}

bool CheckUserPassword(CIni* ini, const QString& password, int level, QString* userName)
{
    const QString digest = LevelPasswordDigest(ini, level);
    if (!digest.isEmpty()) {
        const QByteArray bytes = WideToAnsi(password);
        const QString entered = CMd5::CMd5FromData(bytes.constData(), bytes.size()).GetDigest();
        if (ConstantTimeEquals(entered.toLatin1(), digest.toLatin1())) {
            if (userName)
                userName->clear();
            return true;
        }
    }
    if (!ini)
        return false;
    std::vector<sJbPw> list;
    ReadPasswords(*ini, list);
    for (const sJbPw& entry : list) {
        if (entry.level == level && VerifyPassword(password, entry.passwordHash)) {
            if (userName)
                *userName = entry.userName;
            return true;
        }
    }
    return false;
}
