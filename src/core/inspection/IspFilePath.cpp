/*
 * Joins the settings folder, the meter's name as FileNameOfName returns it and a fixed ending.
 */
#include "core/inspection/IspFilePath.h"
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/util/FileNameOfName.h"

QString GetIspFilePath(const CUSM* meter)
{
    return AppCore()->GetSettingsDir() + u'/' + FileNameOfName(meter->GetName()) + QStringLiteral("_isp.xml");
}
