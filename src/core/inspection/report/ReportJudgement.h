#pragma once
// A value judged against its warning and alarm limits. The alarm test comes first. The
// tables of page 1 judge strictly (a value on its limit passes); the bar colours of page 2
// judge "at least" (a value on its limit is coloured). The difference is deliberate: a
// value exactly on a limit shows in the chart and not in the table.
#include "core/inspection/report/ReportColours.h"

// Page 1: more than the limit.
inline int JudgeAbove(double magnitude, double warning, double alarm)
{
    return magnitude > alarm ? STATUS_ALARM : magnitude > warning ? STATUS_WARNING : STATUS_OK;
}

// Page 1: less than the limit.
inline int JudgeBelow(double value, double warning, double alarm)
{
    return value < alarm ? STATUS_ALARM : value < warning ? STATUS_WARNING : STATUS_OK;
}

// Page 1: outside the band target ± limit (the band's ends computed as such, so a value
// typed as an end passes).
inline bool IsOutside(double value, double target, double limit)
{
    return value < target - limit || value > target + limit;
}
inline int JudgeOutside(double value, double target, double warning, double alarm)
{
    return IsOutside(value, target, alarm) ? STATUS_ALARM : IsOutside(value, target, warning) ? STATUS_WARNING : STATUS_OK;
}

// Page 2: at least the limit.
inline int JudgeAtLeast(double magnitude, double warning, double alarm)
{
    return magnitude >= alarm ? STATUS_ALARM : magnitude >= warning ? STATUS_WARNING : STATUS_OK;
}

// The fill of a judged cell or bar; the value's own colour when it passed.
inline COLORREF StatusColour(int status, COLORREF passed)
{
    return status == STATUS_ALARM ? REPORT_RED : status == STATUS_WARNING ? REPORT_AMBER : passed;
}
