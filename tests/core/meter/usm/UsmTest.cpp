// The meter object: path mask, path texts, unit conversions and the version switch.
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "support/MeterTestSupport.h"

#include <QCoreApplication>

namespace {

// A listener of the application's broadcast that counts what it receives.
class CBroadcastCounter : public CBroadcastListener
{
public:
    // Declare the counter before the meter: the meter's constructor already broadcasts, and a
    // listener registered later would miss that message.
    CBroadcastCounter() { theApp.AddToolWindow(this); }
    ~CBroadcastCounter() override { theApp.RemoveToolWindow(this); }
    int Count(unsigned message) const { return static_cast<int>(std::count(m_received.begin(), m_received.end(), message)); }

protected:
    bool event(QEvent* e) override
    {
        // MessageOf yields 0 for an event that carries no application message; such events go on
        // to the base class, the others are recorded and end here.
        if (const unsigned message = CAppEvent::MessageOf(e)) {
            m_received.push_back(message);
            return true;
        }
        return CBroadcastListener::event(e);
    }

private:
    std::vector<unsigned> m_received;
};

class UsmTest : public MeterTest
{
};

TEST_F(UsmTest, PathMaskDecidesTheActivePaths)
{
    CBroadcastCounter counter;
    CUSM meter("M1", 0, SERIAL_MISMATCH);
    // The mismatch handed to the constructor is not taken over: a new meter starts as unconfirmed.
    EXPECT_EQ(meter.GetSerialState(), SERIAL_UNCONFIRMED);
    EXPECT_EQ(meter.GetPathMask(), "11111100");
    EXPECT_EQ(counter.Count(WM_APP_METER_PATHS_CHANGED), 1);

    // Three calls add one broadcast: the first changes the mask, the second repeats it, and the
    // empty text is ignored and leaves the three paths active.
    meter.SetPathMask("11100000");
    meter.SetPathMask("11100000");
    meter.SetPathMask("");
    EXPECT_EQ(counter.Count(WM_APP_METER_PATHS_CHANGED), 2);
    EXPECT_TRUE(meter.IsThreePath());
    // Indexes count from 0, so 2 is the third path and the last '1' of the mask.
    EXPECT_TRUE(meter.IsPathActive(2));
    EXPECT_FALSE(meter.IsPathActive(3));
    // Numbers in texts count from 1: Pfad4 is index 3, which is off. "Pfad 4" with a blank is
    // accepted all the same, so that text is not judged by the mask.
    EXPECT_FALSE(meter.IsPathTextValid("Turbulenz Pfad4"));
    EXPECT_TRUE(meter.IsPathTextValid("Turbulenz Pfad3"));
    EXPECT_TRUE(meter.IsPathTextValid("Pfad 4"));

    // A mask may be shorter than eight characters. Indexes past its end, and negative ones, count
    // as inactive.
    meter.SetPathMask("1111");
    EXPECT_FALSE(meter.IsThreePath());
    EXPECT_TRUE(meter.IsPathActive(3));
    EXPECT_FALSE(meter.IsPathActive(4));
    EXPECT_FALSE(meter.IsPathActive(8));
    EXPECT_FALSE(meter.IsPathActive(-1));
    // Path 6 is not active in this mask, yet its text is valid: with four paths the meter is no
    // longer a three-path one, and the text is not refused.
    EXPECT_TRUE(meter.IsPathTextValid("Turbulenz Pfad6"));
}

TEST_F(UsmTest, UnitConversionsFollowTheSlotsBaseUnit)
{
    CUSM meter("M1", 0, 0);
    CUsmValueStore& store = *meter.GetValueStore();
    store.Init(10);
    store.Slot(SLOT_VWK).baseUnit = "ft/s";
    store.Slot(SLOT_VOLUMENSTROM).baseUnit = "acfh";
    store.Slot(SLOT_VOLUMENSTROM).Push(1000.0);
    // A reference log's unit, written in its recording's language, into the meter's unit.
    struct
    {
        const char* baseVelocity;
        const char* baseFlow;
        const char* unit;
        int slot;
        // What 10 of the row's unit comes to in the slot's base unit: 10 m/s / 0.3048 = 32.808
        // ft/s, and 10 acfh * 0.0283168466 = 0.283168466 m3/h. Where both units are the same, 10
        // stays 10, in Cyrillic spelling too.
        double expected;
    } cases[] = {{"ft/s", "acfh", "m/s", SLOT_VWK, 32.80839895013123},  {"ft/s", "acfh", "м/с", SLOT_VWK, 32.80839895013123},
                 {"ft/s", "acfh", "ft/s", SLOT_VWK, 10},                {"ft/s", "acfh", "фут/с", SLOT_VWK, 10},
                 {"m/s", "m3/h", "ft/s", SLOT_VWK, 3.048},              {"m/s", "m3/h", "фут/с", SLOT_VWK, 3.048},
                 {"m/s", "m3/h", "м/с", SLOT_VWK, 10},                  {"m/s", "m3/h", "acfh", SLOT_VOLUMENSTROM, 0.283168466},
                 {"m/s", "m3/h", "фут3/ч", SLOT_VOLUMENSTROM, 0.283168466}, {"ft/s", "acfh", "м3/ч", SLOT_VOLUMENSTROM, 353.14666711511585}};
    for (const auto& c : cases) {
        store.Slot(SLOT_VWK).baseUnit = QString::fromUtf8(c.baseVelocity);
        store.Slot(SLOT_VOLUMENSTROM).baseUnit = QString::fromUtf8(c.baseFlow);
        EXPECT_NEAR(meter.ConvertUnit(c.slot, 10, QString::fromUtf8(c.unit)), c.expected, 1e-9) << c.unit << " in " << c.baseVelocity;
    }
    // The checks below need the imperial units whatever row the table ends with.
    store.Slot(SLOT_VWK).baseUnit = "ft/s";
    store.Slot(SLOT_VOLUMENSTROM).baseUnit = "acfh";
    // The 1000 acfh pushed at the start: 1000 * 0.0283168466 = 28.3168466 m3/h.
    EXPECT_NEAR(meter.GetValueMetric(SLOT_VOLUMENSTROM), 28.3168466, 1e-9);
    EXPECT_DOUBLE_EQ(meter.ToMeterUnit(SLOT_VWK, 1.0), 3.280839895013123);
    // The marker for a missing value passes through unscaled; multiplied by a factor it would look
    // like a measurement.
    EXPECT_EQ(meter.ToMetric(SLOT_VWK, NO_VALUE), NO_VALUE);
    QString unit;
    meter.GetMetricUnit(unit, SLOT_VOLUMENSTROM);
    EXPECT_EQ(unit, "m3/h");
}

TEST_F(UsmTest, SameVersionDoesNothingAnotherBroadcasts)
{
    CBroadcastCounter counter;
    CUSM meter("M1", 0, 0);
    meter.SetMatrixVersion(146);
    EXPECT_EQ(meter.GetUsmWerte()->versionNumber, 146);
    meter.SetMatrixVersion(146);
    EXPECT_EQ(counter.Count(WM_APP_METER_VERSION_CHANGED), 1);
    // Runs events the switch may have posted, so that a message box raised late would still be
    // captured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(UsmTest, ReferenceValuesNeedTheSerialNumber)
{
    CUSM meter("M1", 0, 0);
    sUsmSettings settings;
    settings.ignoreSerialNumber = true;
    meter.ApplySettings(settings);
    QString reason;
    EXPECT_FALSE(meter.CanUseRefValues(&reason));
    EXPECT_EQ(reason, "disabled unter Einstellungen");
    settings.ignoreSerialNumber = false;
    meter.ApplySettings(settings);
    // The reason still holds the text of the refusal above; a successful call has to clear it.
    EXPECT_TRUE(meter.CanUseRefValues(&reason));
    EXPECT_TRUE(reason.isEmpty());
}

} // namespace
