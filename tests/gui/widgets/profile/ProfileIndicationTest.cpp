// The profile indication on a meter fed directly: its texts, colours, ranges and point.
#include "support/DiagnosisTestSupport.h"
#include "core/platform/AppEvent.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/widgets/profile/WidgetProfileIndication.h"
#include "support/TestLanguages.h"

#include <QImage>
#include <limits>

namespace {

constexpr COLORREF TEXT = 0x483F33, RED = 0x0000FF, AMBER = 0x00CCFF;

class ProfileIndicationTest : public DiagnosisTest
{
protected:
    void SetUp() override
    {
        DiagnosisTest::SetUp();
        m_meter = MakeMeter("M1");
        m_frame.current = m_meter.get();
        m_widget = new CWidgetProfileIndication(&m_frame);
        m_widget->resize(311, 260);
    }

    void UseLimits(double pfWarning, bool used = true)
    {
        sUsmSettings settings = m_meter->GetSettings();
        settings.limits.profileFactorUsed = settings.limits.symmetryUsed = used;
        settings.limits.profileFactorDeviationWarning = pfWarning;
        m_meter->ApplySettings(settings);
    }

    CTestFrame m_frame;
    std::unique_ptr<CUSM> m_meter;
    CWidgetProfileIndication* m_widget = nullptr;
};

TEST_F(ProfileIndicationTest, ValuesAndTheirLimitColours)
{
    FeedNormal(*m_meter);
    struct
    {
        double pf, sym, pfWarning;
        bool used;
        QString pfText;
        COLORREF pfColour, symColour;
    } const cases[] = {
        {1.05, 0.98, 0.2, true, "1.050", TEXT, TEXT},
        {1.31, 1.0, 0.2, true, "1.310", AMBER, TEXT},  // exactly on the warning bound
        {1.30, 1.0, 0.2, true, "1.300", TEXT, TEXT},
        {0.81, 1.30, 0.2, true, "0.810", RED, RED},     // both on their alarm bounds
        {0.81, 1.30, 0.2, false, "0.810", TEXT, TEXT},  // limits not used
        {1.35, 1.0, 0.0, true, "1.350", TEXT, TEXT},    // no warning deviation: no warning colour
    };
    for (const auto& c : cases) {
        UseLimits(c.pfWarning, c.used);
        Set(*m_meter, SLOT_PROFILFAKTOR, c.pf);
        Set(*m_meter, SLOT_SYMMETRIE, c.sym);
        const auto v = m_widget->BuildView();
        EXPECT_EQ(v.profileFactorText, c.pfText) << c.pf;
        EXPECT_EQ(v.profileFactorColour, c.pfColour) << c.pf;
        EXPECT_EQ(v.symmetryColour, c.symColour) << c.sym;
        EXPECT_TRUE(v.pointShown);
    }
}

TEST_F(ProfileIndicationTest, DefaultRangesGrowAndStartAfreshOnAMeterChange)
{
    auto v = m_widget->BuildView();
    EXPECT_NEAR(v.ranges.pfLo, 0.7695, 1e-9);
    EXPECT_NEAR(v.ranges.pfHi, 1.4805, 1e-9);
    EXPECT_NEAR(v.ranges.symLo, 0.7 * 0.95, 1e-9);
    EXPECT_NEAR(v.ranges.symHi, 1.3 * 1.05, 1e-9);

    sUsmSettings settings = m_meter->GetSettings();
    settings.limits.profileFactorDeviationAlarm = 0.5; // wider
    m_meter->ApplySettings(settings);
    v = m_widget->BuildView();
    EXPECT_NEAR(v.ranges.pfHi, 1.61 * 1.05, 1e-9);
    settings.limits.profileFactorDeviationAlarm = 0.1; // narrower: the range stays
    m_meter->ApplySettings(settings);
    v = m_widget->BuildView();
    EXPECT_NEAR(v.ranges.pfHi, 1.61 * 1.05, 1e-9);

    SendMessageToDescendants(&m_frame, WM_APP_METER_SELECTED);
    v = m_widget->BuildView();
    EXPECT_NEAR(v.ranges.pfHi, 1.365, 1e-9);
}

TEST_F(ProfileIndicationTest, BelowCutOffShowsTargetsColouredByTheValues)
{
    FeedNormal(*m_meter);
    UseLimits(0.2);
    Set(*m_meter, SLOT_PROFILFAKTOR, 0.7);
    Set(*m_meter, SLOT_VW, 0.1); // below the cut-off
    const auto v = m_widget->BuildView();
    EXPECT_FALSE(v.pointShown);
    EXPECT_EQ(v.profileFactorText, "1.110");
    EXPECT_EQ(v.symmetryText, "1.000");
    EXPECT_EQ(v.profileFactorColour, RED);
}

TEST_F(ProfileIndicationTest, MissingOrUnfiniteValuesAreNoData)
{
    EXPECT_FALSE(m_widget->BuildView().point.hasData);
    EXPECT_TRUE(m_widget->BuildView().profileFactorText.isEmpty());

    // A three-path meter computes its point from the path velocities; VK0 = 0 divides by zero.
    auto three = MakeMeter("M3", true);
    m_frame.current = three.get();
    SendMessageToDescendants(&m_frame, WM_APP_METER_SELECTED);
    FeedNormal(*three);
    Set(*three, SLOT_VK0, 8.0);
    Set(*three, SLOT_VK0 + 1, 9.0);
    Set(*three, SLOT_VK0 + 2, 10.0);
    auto v = m_widget->BuildView();
    EXPECT_EQ(v.profileFactorText, "1.000");
    EXPECT_EQ(v.symmetryText, "1.250");
    Set(*three, SLOT_VK0, 0.0);
    Set(*three, SLOT_VK0 + 2, 0.0);
    v = m_widget->BuildView();
    EXPECT_FALSE(v.point.hasData);
    EXPECT_TRUE(v.symmetryText.isEmpty());
    Set(*three, SLOT_VK0 + 1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(m_widget->grab().toImage().isNull());
}

TEST_F(ProfileIndicationTest, PointOutsideTheAxesIsClipped)
{
    FeedNormal(*m_meter);
    Set(*m_meter, SLOT_PROFILFAKTOR, 5.0);
    Set(*m_meter, SLOT_SYMMETRIE, 5.0);
    const QImage image = m_widget->grab().toImage();
    // Right of the clip rectangle the line and its dot leave the background untouched.
    const QColor plain = image.pixelColor(200, 70);
    for (int x = 193; x < 230; ++x)
        for (int y = 20; y < 78; ++y)
            ASSERT_EQ(image.pixelColor(x, y), plain) << x << "," << y;
}

// The vertical axis's title keeps the panel's text margin in every language: right-aligned
// at its tick labels, the Russian "Симметрия" ran to 2 pixels from the frame.
TEST_F(ProfileIndicationTest, TheAxisTitleKeepsItsMarginFromTheFrame)
{
    constexpr int TITLE_TOP = 60, TITLE_BOTTOM = 76, MARGIN = 10;
    for (const sTestLanguage& language : TEST_LANGUAGES) {
        SelectTestLanguage(language.index);
        const QImage image = m_widget->grab().toImage();
        // The panel's own colour inside its frame, right of the margin.
        const QColor panel = image.pixelColor(MARGIN, TITLE_TOP - 4);
        int left = -1;
        for (int x = 4; x < 63 && left < 0; ++x)
            for (int y = TITLE_TOP; y < TITLE_BOTTOM && left < 0; ++y)
                if (image.pixelColor(x, y) != panel)
                    left = x;
        EXPECT_GE(left, MARGIN) << language.code;
    }
    SelectTestLanguage(LANG_DE);
}

} // namespace
