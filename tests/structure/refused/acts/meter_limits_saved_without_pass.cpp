// A meter's diagnosis limits saved into the site file on the login's level.
// refused with: no matching function for call to 'CAppCore::UpdateUsm\(CUSM\*&, sUsmSettings&\)'
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/usm/UsmSettings.h"

void Apply(CUSM* meter, const sUsmLimits& limits)
{
    sUsmSettings settings = meter->GetSettings();
    settings.limits = limits;
    if (AppCore()->GetUserLevel() >= ActLevel(EAct::MeterLimits))
        AppCore()->UpdateUsm(meter, settings);
}
