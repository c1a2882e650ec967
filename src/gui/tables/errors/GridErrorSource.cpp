/*
 * Collects a meter's active errors and asks the log player whether it replays the meter.
 */
#include "gui/tables/errors/GridErrorSource.h"
#include "core/meter/usm/Usm.h"
#include "gui/tables/LogPlayer.h"

std::vector<sGridError> GetGridErrors(const CUSM& meter)
{
    std::vector<sGridError> errors;
    int position = 0;
    sGridError error;
    int pathCode = 0;
    // position carries the iteration from call to call; a negative code ends it.
    while ((error.code = meter.NextActiveError(&position, &error.warning, &pathCode)) >= 0)
        errors.push_back(error);
    return errors;
}

bool IsGridMeterReplayed(const CUSM& meter) { return FindLogPlayerForUsm(&meter) != nullptr; }
