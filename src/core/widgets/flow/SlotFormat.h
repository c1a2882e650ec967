#pragma once
// The display format of a meter value's definition, for graphs that show the value's
// numbers themselves.
#include <QString>

class CUSM;

// The printf format of the slot's definition for the meter; "%.2f" while the meter's
// version is not known.
QString SlotFormat(const CUSM& meter, int slot);
