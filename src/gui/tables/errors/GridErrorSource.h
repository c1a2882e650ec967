#pragma once
// Where the errors grid reads a meter's errors: its active error codes in the meter's order
// and whether the log player replays it. The one place to change when the errors are to
// come from elsewhere.
#include <vector>

class CUSM;

struct sGridError
{
    int code = 0;
    bool warning = false;
};

std::vector<sGridError> GetGridErrors(const CUSM& meter);
bool IsGridMeterReplayed(const CUSM& meter);
