// A main frame while the log player replays one of its meters: the Log Player command, the
// picker in the replay colour on the dashboard only, and a replayed meter renamed or
// removed under the open screens.
#include "core/meter/values/UsmValueStore.h"
#include "core/tables/log/LogData.h"
#include "core/widgets/status/UsmStatusStrip.h"
#include "FrameTestFixture.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/widgets/diagnosis/DiagnosisWidget.h"
#include "gui/widgets/flow/WidgetPathVelocity.h"
#include "gui/widgets/site/WidgetUsmCombo.h"
#include "gui/widgets/status/WidgetUsmStatus.h"
#include "gui/widgets/trend/WidgetTrend.h"
#include "support/ExpertPass.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QTest>

namespace {

constexpr int LOG_SECONDS = 5;
constexpr QRgb REPLAY_RGB = 0xFFFD8080;

class FrameReplayTest : public FrameTest
{
protected:
    void TearDown() override
    {
        CloseLogPlayer();
        FrameTest::TearDown();
    }

    // A log file of the meter, chosen in the file dialog by the next command.
    void OfferLog(CUSM* meter)
    {
        CLogData log(meter);
        log.InitSamples(LOG_SECONDS);
        log.SetNewestTime(QDateTime::currentSecsSinceEpoch() - 3600);
        m_logPath = m_dir.filePath(meter->GetName() + ".log.csv");
        ASSERT_TRUE(log.WriteFile(m_logPath));
        onDialog = [this](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
                files->selectFile(m_logPath);
                dialog.accept();
            }
        };
    }

    // The picker's face: the colour at the top of its arrow button, clear of text and arrow.
    static QRgb PickerFace(CMainFrame* frame)
    {
        QWidget* picker = static_cast<CWidgetUsmCombo*>(frame->GetForm()->GetUsmPicker())->GetCombo();
        return picker->grab().toImage().pixel(picker->width() - CSparkColorCombo::kArrowWidth + 1, 3);
    }

    QTemporaryDir m_dir;
    QString m_logPath;
};

TEST_F(FrameReplayTest, TheCommandReplaysTheFramesMeterAndThePickerIsLightRedOnTheDashboardOnly)
{
    // A frame showing all meters replays its current meter.
    CMainFrame* frame = Open(nullptr, Meter("Sued"), SCREEN_ERRORS);
    const QRgb normal = PickerFace(frame);
    ASSERT_NE(normal, REPLAY_RGB);
    OfferLog(Meter("Sued"));
    frame->OnCommand(CMD_LOG_PLAYER);
    CDlgLogPlayer* player = FindLogPlayerForUsm(Meter("Sued"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(CDlgLogPlayer::GetSampleCount(player), LOG_SECONDS);
    EXPECT_EQ(PickerFace(frame), normal);

    ShowScreen(frame, SCREEN_DASHBOARD);
    EXPECT_TRUE(frame->GetForm()->IsReplayingOnDashboard());
    EXPECT_EQ(PickerFace(frame), REPLAY_RGB);
    // The dashboard's trends show the frame's meter and offer the whole log.
    const auto trends = frame->findChildren<CWidgetTrend*>();
    ASSERT_EQ(trends.size(), 2);
    for (const CWidgetTrend* trend : trends) {
        EXPECT_EQ(trend->GetMeter(), Meter("Sued"));
        EXPECT_EQ(trend->RangeCombo()->count(), static_cast<int>(std::size(CWidgetTrend::RANGE_MINUTES)) + 1);
    }
    ShowScreen(frame, SCREEN_SITE);
    EXPECT_EQ(PickerFace(frame), normal);

    // Another frame on the other meter is not concerned.
    CMainFrame* other = Open(Meter("Nord"), Meter("Nord"), SCREEN_DASHBOARD);
    EXPECT_EQ(PickerFace(other), normal);

    // A second command while the player is open asks nothing and opens nothing.
    m_dialogs.clear();
    other->OnCommand(CMD_LOG_PLAYER);
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), player);

    ShowScreen(frame, SCREEN_DASHBOARD);
    CloseLogPlayer();
    EXPECT_FALSE(frame->GetForm()->IsReplayingOnDashboard());
    EXPECT_EQ(PickerFace(frame), normal);
    for (const CWidgetTrend* trend : trends)
        EXPECT_EQ(trend->RangeCombo()->count(), static_cast<int>(std::size(CWidgetTrend::RANGE_MINUTES)));
}

TEST_F(FrameReplayTest, AReplayedMeterRenamedOrRemovedUnderTheOpenScreens)
{
    CUSM* west = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("West"), 0, 0, false);
    west->GetValueStore()->Init(USM_HISTORY_DEPTH);
    CMainFrame* frame = Open(west, west, SCREEN_DASHBOARD);
    OfferLog(west);
    frame->OnCommand(CMD_LOG_PLAYER);
    QPointer<CDlgLogPlayer> player = FindLogPlayerForUsm(west);
    ASSERT_FALSE(player.isNull());

    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), west, QStringLiteral("Ost"));
    auto* picker = static_cast<CWidgetUsmCombo*>(frame->GetForm()->GetUsmPicker())->GetCombo();
    EXPECT_EQ(picker->currentText(), QStringLiteral("Ost"));
    EXPECT_EQ(PickerFace(frame), REPLAY_RGB);
    EXPECT_EQ(FindLogPlayerForUsm(west), player);

    // The player lets go of the meter before it goes; every screen takes the frame's next
    // meter and keeps running on it.
    const auto widgets = frame->findChildren<CDiagnosisWidget*>();
    ASSERT_FALSE(widgets.isEmpty());
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), west);
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), nullptr);
    EXPECT_EQ(frame->GetCurrentUsm(), Meter("Nord"));
    for (const CDiagnosisWidget* w : widgets)
        EXPECT_EQ(w->GetMeter(), Meter("Nord"));
    for (const CWidgetTrend* trend : frame->findChildren<CWidgetTrend*>())
        EXPECT_EQ(trend->GetMeter(), Meter("Nord"));
    for (int screen = 0; screen < SCREEN_COUNT; ++screen)
        ShowScreen(frame, screen);
    ShowScreen(frame, SCREEN_DASHBOARD);
    QTRY_VERIFY_WITH_TIMEOUT(player.isNull(), 10000);
    // The widgets' one-second ticks run over the changed site.
    QTest::qWait(1500);
    EXPECT_NE(PickerFace(frame), REPLAY_RGB);
}

// The status strip follows its screen: the dashboard and the errors show a replayed meter
// as its log has it, the screens that read the meter itself show the meter, here without a
// link, also while its log says all is well.
TEST_F(FrameReplayTest, TheStatusStripShowsWhatItsScreenShowsOfAReplayedMeter)
{
    CUSM* west = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("West"), 0, 0, false);
    west->GetValueStore()->Init(USM_HISTORY_DEPTH);
    CMainFrame* frame = Open(west, west, SCREEN_DASHBOARD);
    auto log = std::make_unique<CLogData>(west);
    log->InitSamples(1);
    log->Slot(SLOT_USE09STATUS).Push(0x0001);
    log->SetNewestTime(QDateTime::currentSecsSinceEpoch() - 3600);
    auto* player = new CDlgLogPlayer(west, std::move(log));
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    CWidgetUsmStatus* strip = frame->GetForm()->GetStatusWidget();
    const int logged = OverallStateIcon(true, 0x0001).png;
    const int live = OverallStateIcon(false, 0).png;
    const struct
    {
        int screen;
        int icon;
    } cases[] = {{SCREEN_DASHBOARD, logged}, {SCREEN_VALUES, live}, {SCREEN_LISTS, live},  {SCREEN_PLOTS, live},
                 {SCREEN_RAWDATA, live},     {SCREEN_LOGS, live},   {SCREEN_ERRORS, logged}};
    for (const auto& c : cases) {
        ShowScreen(frame, c.screen);
        strip->grab();
        EXPECT_EQ(strip->GetShownStateIcon(), c.icon) << c.screen;
    }
    CloseLogPlayer();
    ShowScreen(frame, SCREEN_DASHBOARD);
    strip->grab();
    EXPECT_EQ(strip->GetShownStateIcon(), live);
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), west);
}

// While the player plays, the dashboard's bars and trends show the sample of the time the
// player shows as soon as it moves on, not one behind until their own next second.
TEST_F(FrameReplayTest, TheDashboardShowsTheSampleOfThePlayersTimeAtEachTick)
{
    constexpr int SAMPLES = 5;
    CUSM* west = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("West"), 0, 0, false);
    west->GetValueStore()->Init(USM_HISTORY_DEPTH);
    CMainFrame* frame = Open(west, west, SCREEN_DASHBOARD);
    auto log = std::make_unique<CLogData>(west);
    log->InitSamples(SAMPLES);
    for (int i = 0; i < SAMPLES; ++i)
        log->Slot(SLOT_VK0).Push(1.0 + i);
    log->SetNewestTime(QDateTime::currentSecsSinceEpoch() - 3600);
    auto* player = new CDlgLogPlayer(west, std::move(log));
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    const auto* bars = frame->findChild<CWidgetPathVelocity*>();
    ASSERT_NE(bars, nullptr);
    const auto trends = frame->findChildren<CWidgetTrend*>();
    ASSERT_FALSE(trends.isEmpty());
    const std::int64_t start = CDlgLogPlayer::GetStartTime(player);
    for (int tick = 1; tick < SAMPLES; ++tick) {
        // No event loop runs between the player's tick and the look: only what the tick itself
        // brings counts.
        player->OnTick();
        ASSERT_EQ(CDlgLogPlayer::GetReplayTime(player), start + tick);
        EXPECT_DOUBLE_EQ(bars->Graph().Bars().front().value, 1.0 + tick) << "tick " << tick;
        for (const CWidgetTrend* trend : trends)
            EXPECT_EQ(trend->GetEnd(), start + tick + 1) << "tick " << tick;
    }
    CloseLogPlayer();
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), west);
}

} // namespace
