#pragma once
// The site's own value lists and plot definitions, read from and written to the site file
// and cleared of a meter that leaves the site: they are the value-list and plot stores'.
#include "core/tables/lists/ValueListStore.h"
#include "core/tables/plots/PlotListStore.h"

// Forgets the site's lists and plot definitions (a run starts without a site).
void ClearSiteLists();
