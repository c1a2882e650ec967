/*
 * Decides whether the current user's level suffices for an act, asking the registered source at
 * each call and keeping no level itself. The source is only borrowed, so whoever registers it must
 * clear or replace it before it is destroyed.
 */
#include "core/util/UserActs.h"

#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UsersTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

namespace {

CUserLevelSource* g_userLevelSource = nullptr;

} // namespace

CUserLevelSource* UserLevelSource()
{
    return g_userLevelSource;
}

void SetUserLevelSource(CUserLevelSource* source)
{
    g_userLevelSource = source;
}

bool ActAllowedNow(EAct act, QString* reason, unsigned sentence)
{
    const sActRow& row = ActRow(act);
    QString change;
    const int now = g_userLevelSource ? g_userLevelSource->UserLevelNow(&change) : USER_LEVEL_MONITOR;
    if (now >= row.level)
        return true;
    if (reason) {
        // Zero picks the act's own sentence; any other must take the two level names, needed
        // before current.
        if (sentence == 0)
            sentence = row.writesMeter ? IDS_WRITE_LEVEL_TOO_LOW : IDS_ACT_LEVEL_TOO_LOW;
        const QString needed = Sprintf(LoadLangString(sentence), UserLevelName(row.level), UserLevelName(now));
        *reason = change.isEmpty() ? needed : change + u'\n' + needed;
    }
    return false;
}

bool ActAllowedNowOrTell(EAct act, QObject* owner)
{
    QString why;
    if (ActAllowedNow(act, &why, 0))
        return true;
    // Passed as an argument, so a percent sign in the reason is not read as a format.
    ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", why);
    return false;
}
