// The built-in gas presets come with the gas calculation; until it is built there are none.
#include "core/inspection/AgaPresets.h"

void InitAgaPresets(CAgaPresetArray&)
{
}
