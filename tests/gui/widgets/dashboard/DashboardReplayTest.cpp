// The screens of a meter while the log player replays a recorded log through it: the
// dashboard's widgets show the log's values at the replay time as soon as the player opens,
// the site table marks the meter in the replay colour, and closing the player brings the
// live values back.
#include "support/DiagnosisTestSupport.h"
#include "core/tables/log/LogData.h"
#include "gui/tables/LogPlayer.h"
#include "gui/widgets/electronics/WidgetUsmElectronics.h"
#include "gui/widgets/flow/WidgetPathVelocity.h"
#include "gui/widgets/site/WidgetSiteContent.h"
#include "core/config/ParCheck.h"
#include "gui/widgets/status/WidgetStatusDisplay.h"
#include "support/ExpertPass.h"

#include <QDateTime>
#include <QImage>

namespace {

constexpr int LOG_SECONDS = 10;
constexpr double LIVE_VELOCITY = 20.0;
constexpr int FAILED_PATH_ERROR = 16; // "Pfad 1: kein Signal"
constexpr QRgb REPLAY_RGB = 0xFFFD8080;
constexpr QRgb WHITE_RGB = 0xFFFFFFFF;

class DashboardReplayTest : public DiagnosisTest
{
protected:
    void SetUp() override
    {
        DiagnosisTest::SetUp();
        theApp.SetSiteName("Nord");
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, "M1", SERIAL, SERIAL_CONFIRMED, false);
        m_meter->SetMatrixVersion(VERSION);
        // The version started the meter's parameter check; without a stored file it ends at once.
        theApp.GetParCheck(m_meter)->WaitStop();
        m_meter->SetPathMask(QStringLiteral("11111100"));
        m_meter->GetValueStore()->Init(DEPTH);
        FeedAlarm();
        m_frame.current = m_frame.selection = m_meter;
        // The frame hears the program's broadcasts, as a main frame does.
        theApp.AddToolWindow(&m_frame);
    }

    void TearDown() override
    {
        CloseLogPlayer();
        theApp.RemoveToolWindow(&m_frame);
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetSiteName({});
        DiagnosisTest::TearDown();
    }

    // Live, the meter is in alarm: path 1 has no signal, its status word says error, and
    // every path runs at LIVE_VELOCITY.
    void FeedAlarm()
    {
        FeedNormal(*m_meter);
        for (int i = 0; i < USM_PATHS; ++i)
            Set(*m_meter, SLOT_VK0 + i, LIVE_VELOCITY);
        SetStatus(*m_meter, 0x0800);
        SetErrors(*m_meter, {FAILED_PATH_ERROR});
    }

    // The path velocity of the log's second s (0 = oldest) on a path.
    static double LogVelocity(int s, int path) { return 5.0 + path + 0.1 * s; }

    // A healthy log of LOG_SECONDS seconds that ended a day ago.
    std::unique_ptr<CLogData> MakeHealthyLog() const
    {
        auto log = std::make_unique<CLogData>(m_meter);
        log->InitSamples(LOG_SECONDS);
        for (int s = 0; s < LOG_SECONDS; ++s) {
            FeedNormalValues(*log);
            for (int i = 0; i < USM_PATHS; ++i) {
                sUsmValue& vk = log->Slot(SLOT_VK0 + i);
                vk.history[static_cast<std::size_t>(vk.newest)] = LogVelocity(s, i);
            }
        }
        log->SetNewestTime(QDateTime::currentSecsSinceEpoch() - 86400);
        return log;
    }

    static std::vector<double> Bars(const CWidgetPathVelocity& w)
    {
        std::vector<double> values;
        for (const sBar& bar : w.Graph().Bars())
            values.push_back(bar.value);
        return values;
    }

    static std::vector<double> LogBars(int s)
    {
        std::vector<double> values;
        for (int i = 0; i < USM_PATHS; ++i)
            values.push_back(LogVelocity(s, i));
        return values;
    }

    // The colour of the site table's name cell of the first meter.
    static QRgb NameCell(CWidgetSiteContent& site)
    {
        return site.grab().toImage().pixel(SITE_CELL_INDENT / 2 + 1, SITE_ROW_HEIGHT + SITE_ROW_HEIGHT / 2);
    }

    CUSM* m_meter = nullptr;
    CTestFrame m_frame;
};

TEST_F(DashboardReplayTest, TheScreensShowTheLogAtTheReplayTimeAndTheLiveValuesAfterClosing)
{
    // What a healthy meter in the state of the log looks like.
    auto healthy = MakeMeter("Healthy");
    FeedNormal(*healthy);
    CTestFrame healthyFrame;
    healthyFrame.current = healthy.get();
    const auto* healthyElectronics = new CWidgetUsmElectronics(&healthyFrame);
    const auto* healthyStatus = new CWidgetStatusDisplay(&healthyFrame);

    m_frame.resize(1100, 700);
    auto* bars = new CWidgetPathVelocity(&m_frame);
    bars->setGeometry(0, 0, 300, 200);
    auto* status = new CWidgetStatusDisplay(&m_frame);
    status->setGeometry(300, 0, 300, 200);
    auto* electronics = new CWidgetUsmElectronics(&m_frame);
    electronics->setGeometry(600, 0, 400, 300);
    auto* site = new CWidgetSiteContent(&m_frame);
    site->setGeometry(0, 300, 1100, 3 * SITE_ROW_HEIGHT);
    m_frame.show();
    bars->Refresh();

    const std::vector<double> liveBars = Bars(*bars);
    EXPECT_EQ(liveBars, std::vector<double>(USM_PATHS, LIVE_VELOCITY));
    const auto liveStatus = status->StateIcons();
    EXPECT_NE(electronics->PathIcons(), healthyElectronics->PathIcons()); // path 1 has failed
    EXPECT_EQ(NameCell(*site), WHITE_RGB);

    // Opening the player switches the screens at once, before any widget's own tick.
    auto* player = new CDlgLogPlayer(m_meter, MakeHealthyLog());
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    EXPECT_EQ(Bars(*bars), LogBars(0));
    EXPECT_EQ(electronics->PathIcons(), healthyElectronics->PathIcons());
    // The parameter check stays the meter's own: a log holds none.
    auto replayedStatus = healthyStatus->StateIcons();
    replayedStatus[CWidgetStatusDisplay::ROW_PARCHECK] = liveStatus[CWidgetStatusDisplay::ROW_PARCHECK];
    EXPECT_EQ(status->StateIcons(), replayedStatus);
    EXPECT_EQ(NameCell(*site), REPLAY_RGB);

    // The replay moves on; the widgets follow with their tick.
    player->OnTick();
    player->OnTick();
    bars->Refresh();
    EXPECT_EQ(Bars(*bars), LogBars(2));

    // Closing switches back at once as well. (The live errors follow the meter's link, which
    // a meter fed directly has not: the try-out against the simulator shows them.)
    CloseLogPlayer();
    EXPECT_EQ(Bars(*bars), liveBars);
    EXPECT_EQ(status->StateIcons(), liveStatus);
    EXPECT_EQ(NameCell(*site), WHITE_RGB);
}

TEST_F(DashboardReplayTest, AnotherMetersReplayLeavesTheFrameMeterLive)
{
    CUSM* other = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, "M2", SERIAL, SERIAL_CONFIRMED, false);
    other->SetMatrixVersion(VERSION);
    other->GetValueStore()->Init(DEPTH);
    auto* bars = new CWidgetPathVelocity(&m_frame);
    auto* site = new CWidgetSiteContent(&m_frame);
    site->setGeometry(0, 0, 1100, 3 * SITE_ROW_HEIGHT);
    m_frame.show();
    bars->Refresh();

    auto log = std::make_unique<CLogData>(other);
    log->InitSamples(1);
    log->SetNewestTime(QDateTime::currentSecsSinceEpoch());
    auto* player = new CDlgLogPlayer(other, std::move(log));
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    EXPECT_EQ(Bars(*bars), std::vector<double>(USM_PATHS, LIVE_VELOCITY));
    const QImage table = site->grab().toImage();
    const int nameX = SITE_CELL_INDENT / 2 + 1;
    EXPECT_EQ(table.pixel(nameX, SITE_ROW_HEIGHT + SITE_ROW_HEIGHT / 2), WHITE_RGB);
    EXPECT_EQ(table.pixel(nameX, 2 * SITE_ROW_HEIGHT + SITE_ROW_HEIGHT / 2), REPLAY_RGB);
}

} // namespace
