// The six flow-profile bar widgets on a meter fed directly.
#include "support/DiagnosisTestSupport.h"
#include "core/platform/AppEvent.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/widgets/flow/WidgetAxialVelocities.h"
#include "gui/widgets/flow/WidgetPathVelocity.h"
#include "gui/widgets/flow/WidgetSos.h"
#include "gui/widgets/flow/WidgetSwirlAngle.h"
#include "gui/widgets/flow/WidgetTangentialVelocities.h"
#include "gui/widgets/flow/WidgetTurbulence.h"

#include <QImage>
#include <cmath>
#include <limits>

namespace {

// COLORREF keeps red in the low byte (0x00BBGGRR), so 0x0000FF is pure red and 0x00CCFF is red FF
// with green CC, which is amber.
constexpr COLORREF PLANE1 = 0xBA7D38, PLANE2 = 0x9D6300, RED = 0x0000FF, AMBER = 0x00CCFF;

class FlowWidgetsTest : public DiagnosisTest
{
protected:
    // The frame gets its current meter before a test makes any widget, since the widgets are built
    // on the frame and take their meter from it.
    void SetUp() override
    {
        DiagnosisTest::SetUp();
        m_meter = MakeMeter("M1");
        m_frame.current = m_meter.get();
    }

    // The frame is passed as parent, so tests hold the returned pointer without deleting it. The
    // fixed size matters: the topY numbers expected below hold for a widget 200 pixels high.
    // Nothing is shown, so the polish that a first show would bring is asked for here.
    template <typename W>
    W* Make()
    {
        auto* w = new W(&m_frame);
        w->resize(302, 200);
        w->ensurePolished();
        return w;
    }

    // Paints the widget once, as the screen would.
    static QImage Paint(QWidget* w) { return w->grab().toImage(); }

    CTestFrame m_frame;
    std::unique_ptr<CUSM> m_meter;
};

// A missing value is no value: no bar and no "0.000" beside it.
TEST_F(FlowWidgetsTest, MeterWithoutDataShowsNoBarsAndNoValues)
{
    // Held as QWidget because the six classes differ. The cast in the loop needs each of them to
    // derive from CWidgetBarProfile, so a widget added here must do so too.
    QWidget* widgets[] = {Make<CWidgetAxialVelocities>(), Make<CWidgetPathVelocity>(), Make<CWidgetSos>(),
                          Make<CWidgetSwirlAngle>(),      Make<CWidgetTangentialVelocities>(), Make<CWidgetTurbulence>()};
    for (QWidget* w : widgets) {
        auto* profile = static_cast<CWidgetBarProfile*>(w);
        profile->Refresh();
        const CBarGraph& g = profile->Graph();
        // An empty bar list would let the inner loop pass without checking anything, so it stops
        // the test.
        ASSERT_FALSE(g.Bars().empty()) << w->metaObject()->className();
        // Painting comes before the rectangles are read, so a bar that painting had laid out would
        // be noticed.
        EXPECT_FALSE(Paint(w).isNull());
        for (int i = 0; i < static_cast<int>(g.Bars().size()); ++i) {
            // NaN compares unequal to itself, so a missing value has to be tested with isnan and
            // not with EXPECT_EQ.
            EXPECT_TRUE(std::isnan(g.Bars()[static_cast<std::size_t>(i)].value)) << w->metaObject()->className();
            EXPECT_EQ(g.ValueText(i), "") << w->metaObject()->className();
            EXPECT_TRUE(g.Bars()[static_cast<std::size_t>(i)].rect.isEmpty());
        }
    }
}

TEST_F(FlowWidgetsTest, PathBarsFollowThePathCount)
{
    // The second argument asks for the three-path meter. It is a local, so the frame must point
    // back to m_meter before the test ends, which happens further down.
    auto three = MakeMeter("M3", true);
    m_frame.current = three.get();
    auto* w = Make<CWidgetPathVelocity>();
    ASSERT_EQ(w->Graph().Bars().size(), 3u);
    // Three paths stand 22 pixels apart: 83, 105, 127.
    EXPECT_EQ(w->Graph().Bars()[0].topY, 83);
    EXPECT_EQ(w->Graph().Bars()[1].topY, 105);
    EXPECT_EQ(w->Graph().Bars()[2].topY, 127);

    m_frame.current = m_meter.get();
    // The plane widgets keep their bars; the path widgets take the new count.
    auto* axial = Make<CWidgetAxialVelocities>();
    // Sent down from the frame, this makes the path widget fetch the frame's current meter again
    // and rebuild its bars, three becoming six.
    SendMessageToDescendants(&m_frame, WM_APP_METER_PATHS_CHANGED);
    ASSERT_EQ(w->Graph().Bars().size(), 6u);
    EXPECT_EQ(w->GetMeter(), m_meter.get());
    // Six paths stand in pairs: 15 pixels within a pair (60 to 75), 22 to the next pair (75 to
    // 97), so a pair starts every 37 pixels.
    const int tops[] = {60, 75, 97, 112, 134, 149};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->Graph().Bars()[static_cast<std::size_t>(i)].topY, tops[i]);
    // The axial widget shows three bars for a six-path meter too, and the message leaves their
    // number and places alone.
    EXPECT_EQ(axial->Graph().Bars().size(), 3u);
    EXPECT_EQ(axial->Graph().Bars()[1].topY, 102);
}

TEST_F(FlowWidgetsTest, FailedPathIsRedUntilItsErrorClears)
{
    FeedNormal(*m_meter);
    auto* w = Make<CWidgetPathVelocity>();
    // Error 112 belongs to the bar with index 2. Its neighbour must keep the plane colour, which
    // shows that the error is not applied to the whole meter.
    SetErrors(*m_meter, {112});
    w->Refresh();
    EXPECT_EQ(w->Graph().BarFillColour(2), RED);
    EXPECT_EQ(w->Graph().BarFillColour(1), PLANE1);
    // An error changes the colour only; the bar keeps its last value of 8.0.
    EXPECT_NEAR(w->Graph().Bars()[2].value, 8.0, 1e-6);
    // An empty list withdraws the error, and the next Refresh gives bar 2 the colour of its own
    // plane, not that of bar 1.
    SetErrors(*m_meter, {});
    w->Refresh();
    EXPECT_EQ(w->Graph().BarFillColour(2), PLANE2);
}

TEST_F(FlowWidgetsTest, SosDeviationAndItsLimits)
{
    // Each bar is the deviation of a path from the mean in per cent: (341.7 - 340) / 340 = 0.5 %,
    // written with two decimals.
    Set(*m_meter, SLOT_CM, 340.0);
    Set(*m_meter, SLOT_C0, 341.7);
    Set(*m_meter, SLOT_C0 + 1, 320.0); // 5.9 % below: beyond the alarm limit
    auto* w = Make<CWidgetSos>();
    w->Refresh();
    EXPECT_NEAR(w->Graph().Bars()[0].value, 0.5, 1e-9);
    EXPECT_EQ(w->Graph().ValueText(0), "0.50");
    EXPECT_EQ(w->Graph().ValueText(2), ""); // C2 missing
    // Limits not used: drawn, but the bars keep their plane colours.
    EXPECT_EQ(w->Graph().BarFillColour(1), PLANE1);
    // Settings are taken as a copy, changed and applied as a whole. No new reading is set, so the
    // change to red comes from sosUsed alone.
    sUsmSettings settings = m_meter->GetSettings();
    settings.limits.sosUsed = true;
    m_meter->ApplySettings(settings);
    w->Refresh();
    EXPECT_EQ(w->Graph().BarFillColour(1), RED);
    Set(*m_meter, SLOT_C0 + 1, 333.0); // 2.06 % below: between warning and alarm
    w->Refresh();
    EXPECT_EQ(w->Graph().BarFillColour(1), AMBER);

    // Without the mean there is nothing to deviate from, so bar 0 loses its text although C0 still
    // holds 341.7.
    Set(*m_meter, SLOT_CM, std::numeric_limits<double>::quiet_NaN());
    w->Refresh();
    EXPECT_EQ(w->Graph().ValueText(0), "");
}

TEST_F(FlowWidgetsTest, TurbulenceClampsAndSwirlStopsBelowTheCutOff)
{
    FeedNormal(*m_meter);
    // A finite value above the scale is cut to 100, while infinity counts as missing and gives an
    // empty text instead of a full bar.
    Set(*m_meter, SLOT_TURBULENZ0, 130.0);
    Set(*m_meter, SLOT_TURBULENZ0 + 1, std::numeric_limits<double>::infinity());
    auto* turbulence = Make<CWidgetTurbulence>();
    turbulence->Refresh();
    EXPECT_EQ(turbulence->Graph().ValueText(0), "100.0");
    EXPECT_EQ(turbulence->Graph().ValueText(1), ""); // not a number the meter could mean

    // The sign of the angle is kept. FeedNormal left the flow above the cut-off, so the value
    // arrives unchanged.
    Set(*m_meter, SLOT_DRALLWINKEL0, -20.0);
    auto* swirl = Make<CWidgetSwirlAngle>();
    swirl->Refresh();
    EXPECT_EQ(swirl->Graph().Bars()[0].value, -20.0);
    // Below the cut-off the bars read 0.0 and not NaN: swirl is then known to be nil, not missing.
    // The meter still holds -20, so the widget must look at the flow speed at each Refresh.
    Set(*m_meter, SLOT_VW, 0.1); // below the cut-off of 0.3
    swirl->Refresh();
    for (const sBar& bar : swirl->Graph().Bars())
        EXPECT_EQ(bar.value, 0.0);
    EXPECT_FALSE(Paint(swirl).isNull());
}

} // namespace
