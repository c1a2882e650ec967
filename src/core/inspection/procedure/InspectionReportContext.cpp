#include "core/inspection/procedure/InspectionReportContext.h"
#include "core/app/AppCore.h"
#include "core/config/ParCheck.h"
#include "core/platform/Colour.h"

namespace {

constexpr COLORREF STATUS_TEXT_COLOUR = 0x483F33;

// The parameter check's status as the report prints it. The check does not compare yet:
// it is "not checked" in the text colour until it does.
void ConfigStatus(const CParCheck* check, sInspectionReportContext& context)
{
    if (!check)
        return;
    context.configStatusText = check->GetSummary();
    context.configStatusColour = STATUS_TEXT_COLOUR;
}

} // namespace

sInspectionReportContext InspectionReportContext(const CUSM* meter)
{
    sInspectionReportContext context;
    const CAppCore* core = AppCore();
    if (!core)
        return context;
    context.siteName = core->GetSiteName();
    context.sitePicture = core->GetSiteReportImage();
    ConfigStatus(core->GetParCheck(meter), context);
    return context;
}
