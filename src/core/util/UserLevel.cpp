/*
 * Looks the name up again on each call and caches nothing, so the result follows whatever
 * LoadLangString returns at that moment.
 */
#include "core/util/UserLevel.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/UsersTextIds.h"

QString UserLevelName(int level)
{
    switch (level) {
    case USER_LEVEL_MONITOR: return LoadLangString(IDS_LEVEL_MONITOR);
    case USER_LEVEL_OPERATOR: return LoadLangString(IDS_LEVEL_OPERATOR);
    case USER_LEVEL_CONFIGURATOR: return LoadLangString(IDS_LEVEL_CONFIGURATOR);
    case USER_LEVEL_EXPERT: return LoadLangString(IDS_LEVEL_EXPERT);
    default: return {};
    }
}

