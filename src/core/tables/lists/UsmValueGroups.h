#pragma once
// The value groups of a meter: one list per menu of its catalogue version, each titled with
// the menu's name and holding the menu's values for the selected meter.
#include "core/tables/lists/ValueListXml.h"

class CUSM;

// A new group starts wherever the coordinate letters change from one definition to the next.
ValueListArray BuildUsmValueGroups(const CUSM* meter);
