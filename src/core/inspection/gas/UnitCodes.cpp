/*
 * Translates unit codes into display texts and a meter's unit texts back into codes. The codes
 * index the text tables directly, so the tables follow the order of the enums. An unknown code
 * falls back to the first text, while an unknown text gives -1, which the caller can tell from a
 * real unit.
 */
#include "core/inspection/gas/UnitCodes.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionTextIds.h"

#include <array>

namespace {

// String ids of the unit texts.

constexpr std::array<unsigned, 4> PRESSURE_TEXTS = {IDS_PRESSURE_BARA, IDS_PRESSURE_PSIA, IDS_PRESSURE_BARG,
                                                    IDS_PRESSURE_PSIG};
// Reordering this table or ETemperatureUnit alone would put wrong labels on the values.
constexpr std::array<unsigned, 4> TEMPERATURE_TEXTS = {IDS_TEMPERATURE_C, IDS_TEMPERATURE_F, IDS_TEMPERATURE_K,
                                                       IDS_TEMPERATURE_R};

bool IsCode(int code, std::size_t count)
{
    // Refuses the parsers' -1 as well as a code equal to the count, such as 4 here.
    return code >= 0 && static_cast<std::size_t>(code) < count;
}

} // namespace

bool IsGaugePressureUnit(int code)
{
    return code == PRESSURE_UNIT_BARG || code == PRESSURE_UNIT_PSIG;
}

bool IsPsiPressureUnit(int code)
{
    return code == PRESSURE_UNIT_PSIA || code == PRESSURE_UNIT_PSIG;
}

QString GetPressureUnitText(int code)
{
    return LoadLangString(PRESSURE_TEXTS[IsCode(code, PRESSURE_TEXTS.size()) ? static_cast<std::size_t>(code) : 0]);
}

QString GetPressureBaseUnitText(int code)
{
    return LoadLangString(IsPsiPressureUnit(code) ? IDS_PRESSURE_PSI : IDS_PRESSURE_BAR);
}

QString GetTemperatureUnitText(int code)
{
    return LoadLangString(
        TEMPERATURE_TEXTS[IsCode(code, TEMPERATURE_TEXTS.size()) ? static_cast<std::size_t>(code) : 0]);
}

int ParsePressureUnitText(const QString& text)
{
    // Only the base unit is recognised: "barg" also gives the absolute code, and "psig" that of
    // psia.
    if (text.contains(QLatin1String("bar"), Qt::CaseInsensitive))
        return PRESSURE_UNIT_BARA;
    if (text.contains(QLatin1String("psi"), Qt::CaseInsensitive))
        return PRESSURE_UNIT_PSIA;
    return -1;
}

int ParseTemperatureUnitText(const QString& text)
{
    if (text == u"°C")
        return TEMPERATURE_UNIT_C;
    if (text == u"°F")
        return TEMPERATURE_UNIT_F;
    if (text == u"K")
        return TEMPERATURE_UNIT_K;
    if (text == u"Ra" || text == u"°R")
        return TEMPERATURE_UNIT_R;
    return -1;
}
