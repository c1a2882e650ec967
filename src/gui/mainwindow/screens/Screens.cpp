#include "gui/mainwindow/screens/Screens.h"
#include "core/util/textids/UsersTextIds.h"

#include <algorithm>
#include <array>

unsigned ScreenNameId(int screen)
{
    static constexpr std::array<unsigned, SCREEN_COUNT> IDS = {
        IDS_SCREEN_SITE_OVERVIEW, IDS_SCREEN_DASHBOARD, IDS_SCREEN_VALUES, IDS_SCREEN_LISTS,
        IDS_SCREEN_PLOTS,         IDS_SCREEN_RAW_DATA,  IDS_SCREEN_LOGS,   IDS_SCREEN_ERRORS};
    return IDS[static_cast<std::size_t>(std::clamp(screen, 0, SCREEN_COUNT - 1))];
}

bool ScreenShowsReplay(int screen)
{
    // The site table, the dashboard and the errors read the meter's value store, which
    // answers from the log during a replay; the other screens read the meter itself.
    return screen == SCREEN_SITE || screen == SCREEN_DASHBOARD || screen == SCREEN_ERRORS;
}
