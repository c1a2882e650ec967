#pragma once
// The fixed colours of the inspection report (COLORREF, 0x00BBGGRR) and the statuses they
// stand for.
#include "core/platform/Colour.h"

#include <array>

constexpr COLORREF REPORT_BLACK = 0x000000;
constexpr COLORREF REPORT_WHITE = 0xFFFFFF;
constexpr COLORREF REPORT_GREY = 0xDEDEDE;  // frames and grid lines
constexpr COLORREF REPORT_GREEN = 0x00BD84; // ok
constexpr COLORREF REPORT_AMBER = 0x00CCFF; // warning
constexpr COLORREF REPORT_RED = 0x0000FF;   // alarm

// The bars of plane k, and of path i as plane i / 2.
constexpr std::array<COLORREF, 3> REPORT_PLANE_COLOURS = {0xBA7D38, 0x9D6300, 0x764B16};

// The status of a value or a section: the worse of two counts.
enum EReportStatus : int { STATUS_OK = 0, STATUS_WARNING = 1, STATUS_ALARM = 2 };

inline void Worsen(int& status, int finding)
{
    if (finding > status)
        status = finding;
}
