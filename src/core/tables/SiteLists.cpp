#include "core/tables/SiteLists.h"

#include "core/tables/SiteMeterLists.h"

namespace {

CSiteMeterLists& PlotLists()
{
    static CSiteMeterLists lists("usrplot", "plist");
    return lists;
}

} // namespace

void ReadSitePlotLists(const xmlNode* element, const QString&)
{
    PlotLists().Read(element);
}

xmlNode* BuildSitePlotListsXml()
{
    return PlotLists().Build();
}

void RemoveUsmFromPlotLists(const CUSM* meter)
{
    PlotLists().RemoveUsm(meter);
}

void ClearSiteLists()
{
    ClearSiteValueLists();
    PlotLists().Clear();
}
