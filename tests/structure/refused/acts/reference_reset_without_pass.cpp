// The reference values reset on a level compared beside MayAct.
// refused with: no matching function for call to 'CRefValues::Clear\(\)'
#include "core/app/AppCore.h"
#include "core/meter/usm/RefValues.h"

void Reset(CRefValues* refs)
{
    if (AppCore()->GetUserLevel() >= ActLevel(EAct::ReferenceReset))
        refs->Clear();
}
