/*
 * Joins the settings folder and the meter's name, made a file name by FileNameOfName.
 */
#include "core/config/ParCfgPath.h"
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/util/FileNameOfName.h"

QString GetParCfgPath(const CUSM* meter)
{
    return AppCore()->GetSettingsDir() + u'/' + FileNameOfName(meter->GetName()) + QStringLiteral(".par.cfg");
}
