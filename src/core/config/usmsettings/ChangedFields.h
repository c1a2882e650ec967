#pragma once
// What a meter settings page changed, put onto the meter's record as it stands at the save:
// a field the page left as it showed it keeps what another window may have written since.
#include "core/meter/usm/UsmSettings.h"

// Sets in now each field in which edited differs from shown (the COM port only where one of
// the two is serial, as sUsmSettings::Differs counts it). False, with now as it was, when
// such a field was changed elsewhere since it was shown: now holds neither value.
bool PutChangedFields(const sUsmSettings& shown, const sUsmSettings& edited, sUsmSettings& now);
