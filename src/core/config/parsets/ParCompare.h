#pragma once
// The difference report of two parameter lists of one meter: the set just read from the
// meter against a stored one.
#include "core/config/parsets/ParProtCore.h"

#include <QString>

class CCatalogueMeter;

// Empty when the lists agree. Each entry of current is matched with the first stored entry
// of the same definition (a second current entry of that definition is passed over); an
// entry without one is reported missing, and with calibrationOnly only parameters under
// the calibration switch (protection kind 1) are compared. Stored entries that nothing
// matched are not reported.
QString CompareParameterSets(const CCatalogueMeter* meter, const CParProtCore::ParList& current,
                             const CParProtCore::ParList& stored, bool calibrationOnly);
