#include "gui/app/options/StartScreenCombo.h"

#include "core/app/AppCore.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UsersTextIds.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QComboBox>
#include <algorithm>

unsigned ScreenNameId(int screen)
{
    static constexpr unsigned IDS[SCREEN_COUNT] = {IDS_SCREEN_SITE_OVERVIEW, IDS_SCREEN_DASHBOARD, IDS_SCREEN_VALUES,
                                                   IDS_SCREEN_LISTS,         IDS_SCREEN_PLOTS,     IDS_SCREEN_RAW_DATA,
                                                   IDS_SCREEN_LOGS,          IDS_SCREEN_ERRORS};
    return IDS[std::clamp(screen, 0, SCREEN_COUNT - 1)];
}

void FillStartScreenCombo(QComboBox* combo)
{
    for (int screen = 0; screen < SCREEN_COUNT; ++screen)
        combo->addItem(LoadLangString(ScreenNameId(screen)), screen);
    const int option = AppCore() ? AppCore()->Settings().startScreen : 1;
    const int index = combo->findData(option);
    combo->setCurrentIndex(index >= 0 ? index : 1);
    SetComboDropHeight(combo, combo->count());
}
