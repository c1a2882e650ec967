// The status display and the meter status strip on a meter fed directly.
#include "support/DiagnosisTestSupport.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/widgets/status/WidgetStatusDisplay.h"
#include "gui/widgets/status/WidgetUsmStatus.h"
#include "support/ExpertPass.h"

#include <QImage>
#include <limits>

namespace {

class StatusWidgetsTest : public DiagnosisTest
{
protected:
    void SetUp() override
    {
        DiagnosisTest::SetUp();
        m_meter = MakeMeter("M1");
        m_frame.current = m_meter.get();
    }

    void UseLimits()
    {
        sUsmSettings settings = m_meter->GetSettings();
        sUsmLimits& l = settings.limits;
        l.sosUsed = l.snrUsed = l.swirlUsed = l.profileFactorUsed = l.symmetryUsed = l.agcUsed = true;
        m_meter->ApplySettings(settings);
    }

    CTestFrame m_frame;
    std::unique_ptr<CUSM> m_meter;
};

using Row = CWidgetStatusDisplay::ERow;

// The tooltip of a tool, read at its rectangle's centre; empty when the tool is gone.
QString ToolText(CWidget& w, int tool)
{
    const QRect r = w.ToolTips().GetToolRect(tool);
    return r.isEmpty() ? QString() : w.ToolTips().TextAt(r.center());
}

TEST_F(StatusWidgetsTest, StatusDisplayRowsShowTheWorstState)
{
    CWidgetStatusDisplay w(&m_frame);
    for (const int icon : w.StateIcons())
        EXPECT_EQ(icon, IDP_STATE_NODATA);

    FeedNormal(*m_meter);
    UseLimits();
    struct
    {
        int slot;
        double value;
        Row row;
        int icon;
    } const cases[] = {
        {SLOT_C0, 402.5, Row::ROW_SOS, IDP_STATE_OK},
        {SLOT_C0 + 5, std::numeric_limits<double>::quiet_NaN(), Row::ROW_SOS, IDP_STATE_NODATA},
        {SLOT_C0 + 3, 420.0, Row::ROW_SOS, IDP_STATE_WARNING},   // 4.3 % off the mean
        {SLOT_SNRDOWN0 + 2, 20.0, Row::ROW_SNR, IDP_STATE_OK},  // equal to the warning limit
        {SLOT_SNRDOWN0 + 2, 14.0, Row::ROW_SNR, IDP_STATE_ALARM},
        {SLOT_DRALLWINKEL0 + 1, -20.0, Row::ROW_SWIRL, IDP_STATE_ALARM},
        {SLOT_PROFILFAKTOR, 1.45, Row::ROW_PROFILE, IDP_STATE_ALARM},
        {SLOT_PROFILFAKTOR, 0.0, Row::ROW_PROFILE, IDP_STATE_OK},
        {SLOT_AGCUP0, 80.0, Row::ROW_AGC, IDP_STATE_ALARM},
    };
    for (const auto& c : cases) {
        FeedNormal(*m_meter);
        Set(*m_meter, c.slot, c.value);
        EXPECT_EQ(w.StateIcons()[c.row], c.icon) << c.slot << " " << c.value;
    }
    // Without a parameter check of the site the row has no data.
    EXPECT_EQ(w.StateIcons()[Row::ROW_PARCHECK], IDP_STATE_NODATA);
    EXPECT_FALSE(w.grab().toImage().isNull());
}

TEST_F(StatusWidgetsTest, StripIconsFollowTheStatusWord)
{
    CWidgetUsmStatus strip(&m_frame);
    strip.resize(1000, CWidgetUsmStatus::ROW_HEIGHT);
    EXPECT_EQ(strip.GetMeter(), nullptr);
    SendMessageToDescendants(&m_frame, WM_APP_SCREEN_CHANGED);
    ASSERT_EQ(strip.GetMeter(), m_meter.get());
    EXPECT_EQ(strip.minimumSizeHint(), QSize(779, 40));

    // Without the status word only the no-connection icon: the rest of the strip is white.
    QImage image = strip.grab().toImage();
    EXPECT_EQ(image.pixelColor(600, 20), QColor(Qt::white));
    EXPECT_EQ(ToolText(strip, 1), "keine Verbindung");
    EXPECT_EQ(ToolText(strip, 2), "");

    FeedNormal(*m_meter);
    SetStatus(*m_meter, 0x8000 | 0x0800);
    image = strip.grab().toImage();
    EXPECT_EQ(ToolText(strip, 1), "Fehler");
    EXPECT_EQ(ToolText(strip, 2), "Eichschalter offen");
    EXPECT_EQ(ToolText(strip, 3), "Serviceschalter geschlossen");
    EXPECT_EQ(ToolText(strip, 4), "Codewort: Zugriff gesperrt");
    SetStatus(*m_meter, 0x0400 | 0x2000 | 0x4000);
    strip.grab();
    EXPECT_EQ(ToolText(strip, 1), "Warnung");
    EXPECT_EQ(ToolText(strip, 3), "Serviceschalter offen");
    EXPECT_EQ(ToolText(strip, 4), "Codewort: Zugriff frei");
}

} // namespace

namespace {

class AllMetersStripTest : public StatusWidgetsTest
{
protected:
    void SetUp() override
    {
        StatusWidgetsTest::SetUp();
        for (const char* name : {"Nord", "Sued"}) {
            CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(),
                                        sUsmSettings{}, name, SERIAL, SERIAL_CONFIRMED, false);
            meter->SetMatrixVersion(VERSION);
            meter->GetValueStore()->Init(DEPTH);
            FeedNormal(*meter);
            m_site.push_back(meter);
        }
        m_frame.current = m_site[0];
        m_frame.selection = nullptr;
    }

    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        StatusWidgetsTest::TearDown();
    }

    // Pixels drawn right of the state icon, below the top shadow and above the bottom line.
    static int DrawnRightOfState(const QImage& image)
    {
        int drawn = 0;
        for (int y = 14; y < image.height() - 2; ++y)
            for (int x = 45; x < image.width(); ++x)
                drawn += image.pixelColor(x, y) != QColor(Qt::white);
        return drawn;
    }

    std::vector<CUSM*> m_site;
};

TEST_F(AllMetersStripTest, WithAllMetersPickedTheStripShowsTheirWorstStateAndNoValues)
{
    CWidgetUsmStatus strip(&m_frame);
    strip.resize(1000, CWidgetUsmStatus::ROW_HEIGHT);
    SetStatus(*m_site[0], 0x0000);
    SetStatus(*m_site[1], 0x0400);
    // The errors screen offers "all meters"; nothing is picked: all of them.
    SendMessageToDescendants(&m_frame, WM_APP_SCREEN_CHANGED, 1, 0);
    EXPECT_TRUE(strip.IsShowingAllMeters());
    QImage image = strip.grab().toImage();
    EXPECT_EQ(ToolText(strip, 1), "Warnung");
    // No gauge, flow or switches of one meter standing for all.
    EXPECT_EQ(DrawnRightOfState(image), 0);
    EXPECT_EQ(ToolText(strip, 2), "");

    // One meter down: the strip says so, never "OK".
    m_site[1]->GetValueStore()->Init(DEPTH);
    strip.grab();
    EXPECT_EQ(ToolText(strip, 1), "keine Verbindung");

    // A meter picked, or a screen without "all meters": that meter's strip.
    m_frame.selection = m_site[0];
    SendMessageToDescendants(&m_frame, WM_APP_METER_SELECTED);
    EXPECT_FALSE(strip.IsShowingAllMeters());
    strip.grab();
    EXPECT_EQ(ToolText(strip, 1), "OK");
    m_frame.selection = nullptr;
    SendMessageToDescendants(&m_frame, WM_APP_SCREEN_CHANGED, 0, 0);
    EXPECT_FALSE(strip.IsShowingAllMeters());
    EXPECT_EQ(strip.GetMeter(), m_site[0]);
    EXPECT_GT(DrawnRightOfState(strip.grab().toImage()), 500);
}

} // namespace
