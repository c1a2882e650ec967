#pragma once
// The program-wide window messages. Each message number is a QEvent type of its own;
// wParam and lParam travel with it unchanged.
#include <QEvent>
#include <cstdint>

constexpr unsigned WM_APP = 0x8000;
constexpr unsigned WM_APP_MODBUS_DONE = 0x8016;
constexpr unsigned WM_APP_RAWDATA_DONE = 0x8017;
constexpr unsigned WM_APP_RAWDATA_PROGRESS = 0x8018;
constexpr unsigned WM_APP_METER_LIST_CHANGED = 0x8019;
constexpr unsigned WM_APP_SITE_INFO_CHANGED = 0x801A;
constexpr unsigned WM_APP_LANGUAGE_CHANGED = 0x801B;
constexpr unsigned WM_APP_USER_LEVEL_CHANGED = 0x801C;
constexpr unsigned WM_APP_OPTIONS_CHANGED = 0x801D;
constexpr unsigned WM_APP_METER_VERSION_CHANGED = 0x801E;
constexpr unsigned WM_APP_METER_PATHS_CHANGED = 0x801F;
constexpr unsigned WM_APP_REPLAY_CHANGED = 0x8021;
constexpr unsigned WM_APP_METER_SELECTED = 0x8024;
constexpr unsigned WM_APP_SCREEN_CHANGED = 0x8025;
constexpr unsigned WM_APP_SHOW_METER = 0x8026;
constexpr unsigned WM_APP_HOVERLIST_CLICKED = 0x8027;
constexpr unsigned WM_APP_HOVERLIST_QUERY = 0x8028;
constexpr unsigned WM_APP_COMMLOG_CHANGED = 0x8029;
constexpr unsigned WM_APP_VALUE_LIST_REPLACED = 0x802A;
constexpr unsigned WM_APP_VALUE_LISTS_CHANGED = 0x802B;
constexpr unsigned WM_APP_PLOT_REPLACED = 0x802C;
constexpr unsigned WM_APP_PLOTS_CHANGED = 0x802D;
constexpr unsigned WM_APP_QUERY_CLOSE = 0x802E;
constexpr unsigned WM_APP_QUERY_REMOVE_METER = 0x802F;
constexpr unsigned WM_APP_RECORD_PROGRESS = 0x8030;
constexpr unsigned WM_APP_WORKFLOW_GOTO = 0x8031;
constexpr unsigned WM_APP_VECTORPARAM_EDITED = 0x8032;
// The meters' value stores took this second's samples: the windows that show a meter's state
// (the errors tab's icon, the status strip, the errors) show the new one together.
constexpr unsigned WM_APP_METERS_SAMPLED = 0x8033;
// The log player moved its meter (wParam) to another sample: what shows that meter's values
// shows the new sample at once, together with the player's time.
constexpr unsigned WM_APP_REPLAY_MOVED = 0x8034;
// The highest program message: a new one goes above it and becomes it.
constexpr unsigned WM_APP_LAST = WM_APP_REPLAY_MOVED;

// One program message: the event type is the message number.
class CAppEvent : public QEvent
{
public:
    CAppEvent(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    unsigned message() const { return static_cast<unsigned>(type()); }
    std::uintptr_t wParam() const { return m_wParam; }
    std::intptr_t lParam() const { return m_lParam; }

    // The event's message number when it is a program message, else 0.
    static unsigned MessageOf(const QEvent* event);

private:
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
};
