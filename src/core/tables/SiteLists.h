#pragma once
// The site's own value lists and plot definitions, read from and written to the site file
// and cleared of a meter that leaves the site. The value lists are the value-list store's;
// the plot definitions are kept as the site file holds them until the plots are built.
#include "core/tables/lists/ValueListStore.h"

#include <QString>
#include <libxml/tree.h>

class CUSM;

// The site's own plot definitions ("usrplot"): read, written and cleared of a meter.
void ReadSitePlotLists(const xmlNode* element, const QString& path);
xmlNode* BuildSitePlotListsXml();
void RemoveUsmFromPlotLists(const CUSM* meter);

// Forgets the site's lists and plot definitions (a run starts without a site).
void ClearSiteLists();
