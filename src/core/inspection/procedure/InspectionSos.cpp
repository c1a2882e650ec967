#include "core/inspection/procedure/InspectionSos.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"

namespace {

// The unit a slot's numbers are in: the meter's base unit, or, when the meter cannot say
// (no catalogue version yet), the unit the log stored.
QString BaseUnitOf(const CUSM* meter, const CLogData& log, int slot)
{
    QString unit;
    meter->GetValueBaseUnit(unit, slot);
    if (unit.isEmpty() || unit == QLatin1String("???"))
        unit = log.GetStoredUnit(slot);
    return unit;
}

// "USM: <label>", with " (<coordinate>)" when asked for.
QString MeterOrigin(const CUSM* meter, const CLogData& log, int slot, bool withCoordinate)
{
    if (!withCoordinate)
        return Sprintf(u"%s: %s", LoadLangString(IDS_USM), log.GetSlotLabel(slot));
    QString coordinate;
    meter->GetValueCoordinate(coordinate, slot);
    return Sprintf(u"%s: %s (%s)", LoadLangString(IDS_USM), log.GetSlotLabel(slot), coordinate);
}

// Pressure and temperature of the log's newest sample, in the units their slots name.
void TakeFromLog(const CUSM* meter, const CLogData& log, int pressureSlot, int temperatureSlot, bool withCoordinate,
                 sAga10Input& input)
{
    input.pressureText = MeterOrigin(meter, log, pressureSlot, withCoordinate);
    input.pressure = log.GetNewestValue(pressureSlot);
    input.pressureUnit = ParsePressureUnitText(BaseUnitOf(meter, log, pressureSlot));
    input.ambientPressure = 0;
    input.temperatureText = MeterOrigin(meter, log, temperatureSlot, withCoordinate);
    input.temperature = log.GetNewestValue(temperatureSlot);
    input.temperatureUnit = ParseTemperatureUnitText(BaseUnitOf(meter, log, temperatureSlot));
}

} // namespace

sAga10Input MakeInspectionSos(const CUSM* meter, const CInspectionSettings& settings, const CLogData& log,
                              sGasComposition& meterGas)
{
    sAga10Input input;
    input.source = settings.aga10_sos_source;
    input.showInput = settings.show_aga_input;
    input.speedUnitText = BaseUnitOf(meter, log, SLOT_VWK);
    switch (settings.aga10_sos_source) {
    case SOS_SOURCE_PROGRAM:
        input.method = settings.aga10mod;
        input.sourceText = LoadLangString(IDS_WIZ_CALCULATED_BY_PROGRAM);
        if (settings.aga10mod == SOS_METHOD_ISO20765)
            input.sourceText += Sprintf(u" (%s)", GetSosMethodName(settings.aga10mod));
        input.composition = &settings.gu_normalized;
        if (settings.pt_source == PT_SOURCE_TYPED) {
            input.pressureText = input.temperatureText = LoadLangString(IDS_WIZ_TYPED_IN_PROGRAM);
            input.pressure = settings.pressure;
            input.ambientPressure = settings.pamb;
            input.pressureUnit = settings.pressure_unit;
            input.temperature = settings.temperature;
            input.temperatureUnit = settings.temperature_unit;
        } else {
            // The log's newest sample, not the meter's live value: an existing log may
            // belong to a meter that is no longer connected.
            TakeFromLog(meter, log, SLOT_DRUCK, SLOT_TEMPC, false, input);
        }
        CalcAga10SpeedOfSound(input);
        break;
    case SOS_SOURCE_METER:
        input.sourceText = LoadLangString(IDS_WIZ_SOS_METER);
        input.speedOfSound = log.GetNewestValue(SLOT_AGA10VOS);
        meterGas.ReadFromLog(log);
        input.composition = &meterGas;
        TakeFromLog(meter, log, SLOT_AGA10DRUCK, SLOT_AGA10TEMPERATUR, true, input);
        break;
    default:
        input.sourceText = LoadLangString(IDS_WIZ_SOS_MANUAL);
        input.speedOfSound = settings.aga10_sos_manual;
        input.showInput = false;
        break;
    }
    return input;
}
