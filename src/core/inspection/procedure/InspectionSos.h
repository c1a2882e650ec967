#pragma once
// The speed of sound an inspection compares the meter with, by the settings' source, with
// the origin texts the report prints: typed in (source 0); calculated by the program from
// the settings' gas (source 1), at the typed pressure and temperature or at those of the
// log's newest sample; or the meter's own AGA 10 result with its composition, pressure
// and temperature, all from the log's newest sample (source 2).
#include "core/inspection/gas/SpeedOfSound.h"

class CInspectionSettings;
class CLogData;
class CUSM;
struct sGasComposition;

// meterGas receives the meter's composition for source 2; the result points at it there,
// and at the settings' normalised gas for source 1, so both must outlive the result.
sAga10Input MakeInspectionSos(const CUSM* meter, const CInspectionSettings& settings, const CLogData& log,
                              sGasComposition& meterGas);
