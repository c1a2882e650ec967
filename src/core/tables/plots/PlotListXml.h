#pragma once
// The XML form of plot definitions, shared by "defplot.xml", "usrplot.xml" and the site
// file's "usrplot" element: a root whose "plist" children are the definitions, each with
// "entry" children naming a macro, a meter, a colour ("#rrggbb"), the y range ("wmin",
// "wmax") and a line type 1..6.
#include "core/tables/plots/PlotList.h"

#include <libxml/tree.h>
#include <memory>
#include <optional>
#include <vector>

using PlotListArray = std::vector<std::unique_ptr<sPlotList>>;

// The root element that the writer makes.
inline constexpr char PLOT_LISTS_ROOT[] = "usrplot";
// The attribute of a definition's element that holds its title (and, with a language's
// ending, the title in that language).
inline constexpr char PLOT_LIST_TITLE_ATTRIBUTE[] = "name";

// Appends every "plist" of the root that keeps at least one curve to target with the given
// kind and returns how many. An entry whose macro is unknown or not numeric, whose meter is
// not a position of the site's meter list, or whose limits or line type do not read is
// skipped; *skipped (when given) counts them. The root's own name is not checked.
int ReadPlotListsXml(const xmlNode* root, PlotListArray& target, int kind, int* skipped = nullptr);

// A new "usrplot" element, owned by the caller, with every definition of that kind in order.
xmlNode* BuildPlotListsElement(const PlotListArray& plots, int kind);

// The title of a "plist" element; nothing for any other node.
std::optional<QString> PlotListElementTitle(const xmlNode* node);
