#pragma once
// The site's own value lists and plot definitions, read from and written to the site file
// and cleared of a meter that leaves the site. Until the lists are built they are kept as
// the site file holds them.
#include <QString>
#include <libxml/tree.h>

class CUSM;

// The site file's "usrlist" element: its lists join the site's own value lists.
void ReadSiteValueLists(const xmlNode* element, const QString& path);
// A new "usrlist" element, owned by the caller, with the site's own value lists.
xmlNode* BuildSiteValueListsXml();
// The meter's entries leave the site's value lists; lists left empty go too.
void RemoveUsmFromValueLists(const CUSM* meter);

// The same for the site's own plot definitions ("usrplot").
void ReadSitePlotLists(const xmlNode* element, const QString& path);
xmlNode* BuildSitePlotListsXml();
void RemoveUsmFromPlotLists(const CUSM* meter);

// Forgets the site's lists and plot definitions (a run starts without a site).
void ClearSiteLists();
