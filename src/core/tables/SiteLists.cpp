#include "core/tables/SiteLists.h"

#include "core/tables/SiteMeterLists.h"

namespace {

CSiteMeterLists& ValueLists()
{
    static CSiteMeterLists lists("usrlist", "vlist");
    return lists;
}

CSiteMeterLists& PlotLists()
{
    static CSiteMeterLists lists("usrplot", "plist");
    return lists;
}

} // namespace

void ReadSiteValueLists(const xmlNode* element, const QString&)
{
    ValueLists().Read(element);
}

xmlNode* BuildSiteValueListsXml()
{
    return ValueLists().Build();
}

void RemoveUsmFromValueLists(const CUSM* meter)
{
    ValueLists().RemoveUsm(meter);
}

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
    ValueLists().Clear();
    PlotLists().Clear();
}
