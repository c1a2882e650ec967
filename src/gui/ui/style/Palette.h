#pragma once
// The program's fixed palette, as COLORREF values (0x00BBGGRR).
#include "core/platform/Colour.h"

constexpr COLORREF CLR_TEXT = 0x483F33;        // dark text, percentage-bar frame, enabled icons
constexpr COLORREF CLR_BACK = 0xEEEEEE;        // windows, dialogs, buttons, tab strips
constexpr COLORREF CLR_LINE = 0xDEDEDE;        // separators, grid lines, normal frames
constexpr COLORREF CLR_PANEL_FRAME = 0xD4D4D4; // white-panel frames, selected rows, fixed cells
constexpr COLORREF CLR_READONLY = 0xEBEBEB;    // disabled or read-only fields
constexpr COLORREF CLR_WHITE = 0xFFFFFF;
constexpr COLORREF CLR_HINT = 0x808080;        // cue text, unselected tab captions
constexpr COLORREF CLR_DISABLED_TEXT = 0x9A9690; // texts of disabled controls, icons of disabled buttons
constexpr COLORREF CLR_HOVER_ROW = 0xBA7D38;   // hovered hover-list row
constexpr COLORREF CLR_ACCENT = 0x9D6300;      // percentage-bar fill, top of hovered gradients
constexpr COLORREF CLR_ACCENT_DARK = 0x764B16; // bottom of hovered gradients, focus frames
constexpr COLORREF CLR_ACCENT_DARKEST = 0x4F3200;
constexpr COLORREF CLR_ALARM = 0x0000FF;
constexpr COLORREF CLR_WARNING = 0x00CCFF;
constexpr COLORREF CLR_OK = 0x00BD84;
constexpr COLORREF CLR_REPLAY = 0x8080FD;      // light red: a meter replayed from a recorded log
