/*
 * Builds a meter's "_isp.xml" path in the settings folder, from the file-name form of its name.
 */
#include "inspection/IspFilePath.h"
#include "app/core/AppCore.h"
#include "app/core/FileNameOfName.h"
#include "meter/usm/Usm.h"

QString GetIspFilePath(const CUSM* meter)
{
    return AppCore()->GetSettingsDir() + u'/' + FileNameOfName(meter->GetName()) + QStringLiteral("_isp.xml");
}
