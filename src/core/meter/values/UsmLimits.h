#pragma once
// The limits the diagnosis compares a meter's values with; the site file keeps them with
// the meter's settings.

// The warning and alarm limits with their "used" flags; the meter holds the same block.
struct sUsmLimits
{
    double performanceMinWarning = 85.0;
    double performanceMinAlarm = 33.0;
    double sosDeviationWarning = 2.0;
    double sosDeviationAlarm = 5.0;
    double agcDeviationWarning = 10.0;
    double agcDeviationAlarm = 20.0;
    double snrMinWarning = 20.0;
    double snrMinAlarm = 15.0;
    double swirlMaxWarning = 10.0;
    double swirlMaxAlarm = 15.0;
    double turbulenceMaxWarning = 10.0;
    double turbulenceMaxAlarm = 20.0;
    double profileFactorDeviationWarning = 0.2;
    double profileFactorDeviationAlarm = 0.3;
    double profileFactorTarget = 1.11;
    double symmetryDeviationWarning = 0.2;
    double symmetryDeviationAlarm = 0.3;
    double symmetryTarget = 1.0;
    bool performanceUsed = false;
    bool sosUsed = false;
    bool agcUsed = false;
    bool snrUsed = false;
    bool swirlUsed = false;
    bool turbulenceUsed = false;
    bool profileFactorUsed = false;
    bool symmetryUsed = false;

    // Bit for bit: a limit that differs in its last bit differs.
    bool Differs(const sUsmLimits& other) const;
};

// The limits with their element names in the site file, in the element's order
// (performance alarm first).
struct sUsmLimitKey
{
    const char* key;
    double sUsmLimits::*field;
};

inline constexpr sUsmLimitKey USM_LIMIT_KEYS[] = {
    {"performance_min_alarm", &sUsmLimits::performanceMinAlarm},
    {"performance_min_warning", &sUsmLimits::performanceMinWarning},
    {"abw_sos_warning", &sUsmLimits::sosDeviationWarning},
    {"abw_sos_alarm", &sUsmLimits::sosDeviationAlarm},
    {"abw_agc_warning_db", &sUsmLimits::agcDeviationWarning},
    {"abw_agc_alarm_db", &sUsmLimits::agcDeviationAlarm},
    {"snr_min_warning", &sUsmLimits::snrMinWarning},
    {"snr_min_alarm", &sUsmLimits::snrMinAlarm},
    {"swirl_max_warning", &sUsmLimits::swirlMaxWarning},
    {"swirl_max_alarm", &sUsmLimits::swirlMaxAlarm},
    {"turbulence_max_warning", &sUsmLimits::turbulenceMaxWarning},
    {"turbulence_max_alarm", &sUsmLimits::turbulenceMaxAlarm},
    {"abw_profile_factor_max_warning", &sUsmLimits::profileFactorDeviationWarning},
    {"abw_profile_factor_max_alarm", &sUsmLimits::profileFactorDeviationAlarm},
    {"profile_factor_target", &sUsmLimits::profileFactorTarget},
    {"abw_symmetry_max_warning", &sUsmLimits::symmetryDeviationWarning},
    {"abw_symmetry_max_alarm", &sUsmLimits::symmetryDeviationAlarm},
    {"symmetry_target", &sUsmLimits::symmetryTarget},
};

struct sUsmLimitFlagKey
{
    const char* key;
    bool sUsmLimits::*field;
};

inline constexpr sUsmLimitFlagKey USM_LIMIT_FLAG_KEYS[] = {
    {"performance_min_used", &sUsmLimits::performanceUsed},
    {"abw_sos_avg_max_used", &sUsmLimits::sosUsed},
    {"abw_agc_db_max_used", &sUsmLimits::agcUsed},
    {"snr_min_used", &sUsmLimits::snrUsed},
    {"swirl_max_used", &sUsmLimits::swirlUsed},
    {"turbulence_max_used", &sUsmLimits::turbulenceUsed},
    {"abw_profile_factor_max_used", &sUsmLimits::profileFactorUsed},
    {"abw_symmetry_max_used", &sUsmLimits::symmetryUsed},
};
