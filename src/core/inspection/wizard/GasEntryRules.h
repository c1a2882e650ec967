#pragma once
// The gas-input page's decisions that need no window: which entered components can be
// typed, how a typed entry reads, and which preset buttons are enabled.
#include <QString>

struct sAgaPreset;

// C6+ can be typed only while a split mode fills C6 to C10 from it, C6 to C10 only while
// none does; every other component always.
bool IsGasEntryEditable(int component, int splitMode);

// A typed entry in mol %: either decimal separator; a negative, infinite or unreadable
// entry is 0.
double ParseGasEntry(const QString& text);

struct sPresetButtons
{
    bool saveNew = false;
    bool save = false;
    bool remove = false;
    bool rename = false;

    bool operator==(const sPresetButtons& other) const = default;
};

// No preset chosen: save as new only. A built-in preset: none. A user preset: save as new
// and save once the gas was edited, delete and rename always.
sPresetButtons PresetButtonStates(const sAgaPreset* chosen, bool modified);
