#pragma once
// The eight screens of the main form in tab order; the index is used everywhere (the
// frame's "tab" element, the start-screen option).
enum EScreen { SCREEN_SITE, SCREEN_DASHBOARD, SCREEN_VALUES, SCREEN_LISTS, SCREEN_PLOTS, SCREEN_RAWDATA,
               SCREEN_LOGS, SCREEN_ERRORS, SCREEN_COUNT };

// The screen's tab text; out-of-range indices are clamped.
unsigned ScreenNameId(int screen);
// Whether the screen shows a meter the log player replays as the log has it; the others show
// the live meter meanwhile.
bool ScreenShowsReplay(int screen);
