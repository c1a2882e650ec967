#pragma once
// String ids of the names of the built-in gas presets (res/strings/inspection.tsv).
constexpr unsigned IDS_PRESET_AIR = 994;
constexpr unsigned IDS_PRESET_GULF_COAST = 1113;
constexpr unsigned IDS_PRESET_AMARILLO = 1114;
constexpr unsigned IDS_PRESET_EKOFISK = 1115;
constexpr unsigned IDS_PRESET_HIGH_N2 = 1116;
constexpr unsigned IDS_PRESET_HIGH_CO2 = 1117;
