#pragma once
// The value-group list and the value-list pane: hover lists of value lists.
#include "core/tables/lists/ValueList.h"
#include "gui/tables/lists/ListHoverList.h"

using CValueListHoverList = TListHoverList<sValueList>;

// The window settings' element of the selected list.
inline constexpr char SELECTED_LIST[] = "selectedlist";
