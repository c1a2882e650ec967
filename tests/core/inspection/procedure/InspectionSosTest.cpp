// The speed of sound an inspection compares with, by its source: typed in, calculated by
// the program (at typed conditions or at those of the log), or the meter's own result with
// its composition and conditions, always from the log's newest sample, never the meter's
// live values (an existing log may belong to a meter that is not connected).
#include "core/inspection/procedure/InspectionSos.h"
#include "core/tables/LogTestSupport.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/tables/log/LogData.h"

#include <map>

namespace {

// Tests first build a log whose values differ from the meter's live ones, then set the source in
// m_settings and call MakeInspectionSos. A figure taken from the wrong place then shows up as a
// wrong number.
class InspectionSosTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // The settings take the meter in their constructor, so they are made here, once the base
        // class has set the fixture up, and anew for every test.
        m_settings = std::make_unique<CInspectionSettings>(&m_meter);
    }

    // A log whose newest sample holds these values, then a meter whose live values differ.
    std::unique_ptr<CLogData> LogThenLiveValues(const std::map<int, double>& logged,
                                                const QString& temperatureUnit = QStringLiteral("°C"))
    {
        // Age 0 is the newest sample. Only there do the given values stand; the four older samples
        // keep PlainSample, so reading an older sample or averaging the log would give other
        // figures.
        FillHistory(5, [&](int slot, int age) {
            const auto it = logged.find(slot);
            return it != logged.end() && age == 0 ? it->second : PlainSample(slot, age);
        });
        // The unit has to be set before the log is made from the store. It is not put back, so the
        // meter still has it after the second fill.
        m_meter.GetValueStore()->Slot(SLOT_TEMPC).unit = temperatureUnit;
        auto log = CLogData::CreateFromUsm(&m_meter, 5);
        // This must come after CreateFromUsm. It overwrites the store's five samples with 1.0, or
        // 400 in SLOT_CM, while the log goes on holding the values given above.
        FillHistory(5, [](int slot, int) { return slot == SLOT_CM ? 400.0 : 1.0; });
        return log;
    }

    // The calculation at these conditions, for comparison.
    double Calculated(double pressure, int pressureUnit, double temperature, int temperatureUnit)
    {
        // Method and ambient pressure are not set here, so the result suits comparisons at
        // absolute pressure with the method left alone.
        sAga10Input input;
        input.composition = &m_settings->gu_normalized;
        input.pressure = pressure;
        input.pressureUnit = pressureUnit;
        input.temperature = temperature;
        input.temperatureUnit = temperatureUnit;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function returning double.
        EXPECT_EQ(CalcAga10SpeedOfSound(input), ESosResult::Ok);
        return input.speedOfSound;
    }

    std::unique_ptr<CInspectionSettings> m_settings;
    // With the meter as source, MakeInspectionSos fills this and the result's composition points
    // to it, so it has to outlive the result.
    sGasComposition m_meterGas;
};

TEST_F(InspectionSosTest, TheMetersOwnResultComesWithItsCompositionAndConditionsFromTheLog)
{
    // Halves are exact in binary, so the checks below can compare doubles with EXPECT_EQ.
    std::map<int, double> logged = {{SLOT_AGA10VOS, 403.5}, {SLOT_AGA10DRUCK, 40.5}, {SLOT_AGA10TEMPERATUR, 12.5}};
    for (int k = 0; k < GAS_AGA8_COMPONENTS; ++k)
        logged[SLOT_AGA10KOMP0 + k] = k == 0 ? 80.0 : 1.0; // methane 80, the other 20 1 each
    const auto log = LogThenLiveValues(logged);
    m_settings->aga10_sos_source = SOS_SOURCE_METER;
    const sAga10Input sos = MakeInspectionSos(&m_meter, *m_settings, *log, m_meterGas);
    EXPECT_EQ(sos.source, SOS_SOURCE_METER);
    EXPECT_EQ(sos.sourceText, "berechnet durch USM");
    EXPECT_EQ(sos.speedOfSound, 403.5);
    EXPECT_EQ(sos.pressure, 40.5);
    EXPECT_EQ(sos.pressureUnit, PRESSURE_UNIT_BARA);
    EXPECT_EQ(sos.pressureText, "USM: Druck AGA 10 (F-8)");
    EXPECT_EQ(sos.temperature, 12.5);
    EXPECT_EQ(sos.temperatureUnit, TEMPERATURE_UNIT_C);
    EXPECT_EQ(sos.temperatureText, "USM: Temperatur AGA 10 (F-7)");
    ASSERT_EQ(sos.composition, &m_meterGas);
    EXPECT_EQ(m_meterGas[GAS_C1], 80.0);
    EXPECT_EQ(m_meterGas[GAS_N2], 1.0);
    // Every logged component is at least 1, so 0 shows that this one is not among the slots filled
    // above. The total agrees: 80 + 20 * 1 = 100.
    EXPECT_EQ(m_meterGas[GAS_NEOC5], 0.0);
    EXPECT_EQ(m_meterGas[GAS_TOTAL], 100.0);
    EXPECT_EQ(sos.speedUnitText, "m/s");
}

TEST_F(InspectionSosTest, PressureAndTemperatureReadFromTheMeterAreTheLogsNotTheLiveOnes)
{
    const auto log = LogThenLiveValues({{SLOT_DRUCK, 40.0}, {SLOT_TEMPC, 13.0}});
    // Guards the test itself: if the live pressure were also 40, the checks below could not tell
    // log from meter.
    ASSERT_EQ(m_meter.GetValue(SLOT_DRUCK), 1.0);
    m_settings->aga10_sos_source = SOS_SOURCE_PROGRAM;
    m_settings->pt_source = PT_SOURCE_METER;
    m_settings->pamb = 5; // not used: the meter's units are absolute
    const sAga10Input sos = MakeInspectionSos(&m_meter, *m_settings, *log, m_meterGas);
    EXPECT_EQ(sos.result, ESosResult::Ok);
    EXPECT_EQ(sos.sourceText, "berechnet durch Quorvalent");
    EXPECT_EQ(sos.pressureText, "USM: Druck");
    EXPECT_EQ(sos.temperatureText, "USM: Temperatur");
    EXPECT_EQ(sos.pressure, 40.0);
    EXPECT_EQ(sos.temperature, 13.0);
    EXPECT_EQ(sos.composition, &m_settings->gu_normalized);
    // Equal although pamb is 5 in the settings and not passed to Calculated: an ambient pressure
    // added to the 40 would change the speed.
    EXPECT_EQ(sos.speedOfSound, Calculated(40, PRESSURE_UNIT_BARA, 13, TEMPERATURE_UNIT_C));
}

TEST_F(InspectionSosTest, ATemperatureUnitNoParserKnowsEntersAsCelsius)
{
    const auto log = LogThenLiveValues({{SLOT_DRUCK, 40.0}, {SLOT_TEMPC, 13.0}}, QStringLiteral("Grad"));
    m_settings->pt_source = PT_SOURCE_METER;
    const sAga10Input sos = MakeInspectionSos(&m_meter, *m_settings, *log, m_meterGas);
    // The unknown unit stays visible as -1 in the result; only the calculation treats the 13 as
    // Celsius. Code that reads temperatureUnit must therefore expect -1.
    EXPECT_EQ(sos.temperatureUnit, -1);
    EXPECT_EQ(sos.speedOfSound, Calculated(40, PRESSURE_UNIT_BARA, 13, TEMPERATURE_UNIT_C));
}

TEST_F(InspectionSosTest, TypedConditionsAndTheIsoMethodSayWhereTheyComeFrom)
{
    // Nothing is logged specially, and neither aga10_sos_source nor pt_source is set: the test
    // relies on the defaults being the program's calculation at typed conditions.
    const auto log = LogThenLiveValues({});
    m_settings->aga10mod = SOS_METHOD_ISO20765;
    m_settings->pressure = 20;
    m_settings->pressure_unit = PRESSURE_UNIT_BARG;
    // Gauge pressure needs the ambient one: 20 + 1.013 = 21.013 bar absolute. The result keeps the
    // typed unit and carries the ambient pressure beside it.
    m_settings->pamb = 1.013;
    m_settings->temperature = 50;
    m_settings->temperature_unit = TEMPERATURE_UNIT_F;
    const sAga10Input sos = MakeInspectionSos(&m_meter, *m_settings, *log, m_meterGas);
    EXPECT_EQ(sos.sourceText, "berechnet durch Quorvalent (ISO20765)");
    EXPECT_EQ(sos.pressureText, "Eingabe in Quorvalent");
    EXPECT_EQ(sos.temperatureText, "Eingabe in Quorvalent");
    EXPECT_EQ(sos.method, SOS_METHOD_ISO20765);
    EXPECT_EQ(sos.ambientPressure, 1.013);
    EXPECT_EQ(sos.pressureUnit, PRESSURE_UNIT_BARG);
    EXPECT_EQ(sos.temperatureUnit, TEMPERATURE_UNIT_F);
    EXPECT_EQ(sos.result, ESosResult::Ok);
    EXPECT_TRUE(sos.showInput);
}

TEST_F(InspectionSosTest, AManualValueShowsNoCalculationInput)
{
    const auto log = LogThenLiveValues({});
    m_settings->aga10_sos_source = SOS_SOURCE_MANUAL;
    m_settings->aga10_sos_manual = 398.25;
    const sAga10Input sos = MakeInspectionSos(&m_meter, *m_settings, *log, m_meterGas);
    EXPECT_EQ(sos.sourceText, "manuelle Eingabe");
    EXPECT_EQ(sos.speedOfSound, 398.25);
    EXPECT_FALSE(sos.showInput);
}

} // namespace
