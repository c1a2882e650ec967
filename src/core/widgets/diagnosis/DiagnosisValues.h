#pragma once
// What the diagnosis widgets share: which meter values can be shown, the states of a
// checked quantity and the colours of the limits.
#include "core/meter/values/ValueSlots.h"
#include "core/platform/Colour.h"

#include <cmath>

// A value that can be drawn or compared: present and finite. A meter may send the bits of
// a NaN or an infinity, and a ratio of its values may divide by zero; both count as missing.
inline bool IsShownValue(double value)
{
    return HasValue(value) && std::isfinite(value);
}

inline double ValueOrZero(double value)
{
    return IsShownValue(value) ? value : 0.0;
}

constexpr COLORREF CLR_LIMIT_ALARM = 0x0000FF;
constexpr COLORREF CLR_LIMIT_WARNING = 0x00CCFF;
constexpr COLORREF CLR_DIAG_TEXT = 0x483F33;
constexpr COLORREF CLR_DIAG_OK = 0x00BD84;

// The state of a checked quantity, in the order a worse state wins; no data beats all.
enum EDiagState { DIAG_OK = 0, DIAG_WARNING = 1, DIAG_ALARM = 2, DIAG_NO_DATA = 3 };

inline EDiagState WorseState(EDiagState a, EDiagState b)
{
    return a > b ? a : b;
}

// The fill of a cell or text checked against its limits; no fill for the normal state.
inline COLORREF StateColour(EDiagState state, COLORREF normal)
{
    return state == DIAG_ALARM ? CLR_LIMIT_ALARM : state == DIAG_WARNING ? CLR_LIMIT_WARNING : normal;
}

// A minimum limit pair (SNR, performance): strictly below the alarm limit is an alarm,
// strictly below the warning limit a warning. Unused limits and missing values are normal.
inline EDiagState BelowMinimumState(double value, bool used, double warning, double alarm)
{
    if (!used || !IsShownValue(value))
        return DIAG_OK;
    return value < alarm ? DIAG_ALARM : value < warning ? DIAG_WARNING : DIAG_OK;
}

// A maximum of a magnitude (SoS deviation, swirl): strictly above is the violation.
inline EDiagState AboveMaximumState(double magnitude, double warning, double alarm)
{
    return magnitude > alarm ? DIAG_ALARM : magnitude > warning ? DIAG_WARNING : DIAG_OK;
}
