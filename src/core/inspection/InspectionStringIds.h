#pragma once
// String ids of the inspection's own texts (res/strings/inspection.tsv).
constexpr unsigned IDS_TEMPERATURE_C = 1167; // "°C"
constexpr unsigned IDS_TEMPERATURE_K = 1168;
constexpr unsigned IDS_TEMPERATURE_F = 1169;
constexpr unsigned IDS_TEMPERATURE_R = 1170;
constexpr unsigned IDS_PRESSURE_BARA = 1171;
constexpr unsigned IDS_PRESSURE_BARG = 1172;
constexpr unsigned IDS_PRESSURE_PSIA = 1173;
constexpr unsigned IDS_PRESSURE_PSIG = 1174;
constexpr unsigned IDS_PRESSURE_PSI = 1175;
constexpr unsigned IDS_PRESSURE_BAR = 1176;
// Names of the built-in gas presets.
constexpr unsigned IDS_PRESET_AIR = 994;
constexpr unsigned IDS_PRESET_GULF_COAST = 1113;
constexpr unsigned IDS_PRESET_AMARILLO = 1114;
constexpr unsigned IDS_PRESET_EKOFISK = 1115;
constexpr unsigned IDS_PRESET_HIGH_N2 = 1116;
constexpr unsigned IDS_PRESET_HIGH_CO2 = 1117;
