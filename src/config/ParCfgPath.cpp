/*
 * Builds a meter's parameter file path in the settings folder; the application object must already
 * exist.
 */
#include "config/ParCfgPath.h"
#include "app/core/AppCore.h"
#include "app/core/FileNameOfName.h"
#include "meter/usm/Usm.h"

QString GetParCfgPath(const CUSM* meter)
{
    return AppCore()->GetSettingsDir() + u'/' + FileNameOfName(meter->GetName()) + QStringLiteral(".par.cfg");
}
