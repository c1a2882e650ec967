/*
 * Decides which gas components accept typing, turns typed text into an amount that is never
 * negative, and picks the preset buttons to enable. The functions keep no state between calls.
 */
#include "core/inspection/wizard/GasEntryRules.h"
#include "core/inspection/AgaPresets.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/util/Numbers.h"

#include <cmath>

bool IsGasEntryEditable(int component, int splitMode)
{
    if (component == GAS_C6PLUS)
        return splitMode != GAS_SPLIT_NONE;
    if (GAS_COMPONENT_TABLE[static_cast<std::size_t>(component)].splitTarget)
        return splitMode == GAS_SPLIT_NONE;
    return true;
}

double ParseGasEntry(const QString& text)
{
    double value = 0;
    if (!ParseDouble(text, value) || !std::isfinite(value) || value < 0)
        return 0;
    return value;
}

sPresetButtons PresetButtonStates(const sAgaPreset* chosen, bool modified)
{
    if (!chosen)
        return {true, false, false, false};
    if (!chosen->user)
        return {};
    // In the order saveNew, save, remove, rename: an unedited user preset gives {false, false,
    // true, true}.
    return {modified, modified, true, true};
}
