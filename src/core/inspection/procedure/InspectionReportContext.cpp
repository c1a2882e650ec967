#include "core/inspection/procedure/InspectionReportContext.h"
#include "core/app/AppCore.h"
#include "core/config/ParCheck.h"

sInspectionReportContext InspectionReportContext(const CUSM* meter)
{
    sInspectionReportContext context;
    const CAppCore* core = AppCore();
    if (!core)
        return context;
    context.siteName = core->GetSiteName();
    context.sitePicture = core->GetSiteReportImage();
    if (const CParCheck* check = core->GetParCheck(meter)) {
        context.configStatusText = check->GetStatusText();
        context.configStatusColour = check->GetStatusColor();
    }
    return context;
}
