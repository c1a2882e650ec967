#include "core/tables/SiteLists.h"

void ClearSiteLists()
{
    ClearSiteValueLists();
    ClearSitePlotLists();
}
