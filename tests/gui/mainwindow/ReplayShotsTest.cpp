// Replaying a recorded log as a new user does it, against the simulator: the program runs a
// minute, a log of the meter's last minute is written, the meter goes into alarm, the log
// player replays the log from the Tools menu and the dashboard shows the recorded healthy
// state with the picker in the replay colour; closing the player shows the live alarm again.
// The pictures of each step go to the gallery.
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/meter/values/ValueSlots.h"
#include "core/tables/log/LogData.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/MyMenu.h"
#include "gui/mainwindow/WidgetTab.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/widgets/FrameHost.h"
#include "ShotsFixture.h"

#include <QMenu>
#include <QPointer>

namespace {

constexpr int LOG_SECONDS = 60;
constexpr int RECORDING_TIMEOUT_MS = (LOG_SECONDS + 60) * 1000;
// What the simulator's alarm shows among others: the error bit of the status word, the
// general device error and path 2 failed.
constexpr int STATUS_ERROR = 0x0800;
constexpr int ERROR_DEVICE = 0;
constexpr int ERROR_PATH2_FAILED = 111;

using ReplayShots = ProgramShots;

// The status word as the screens read it, live or replayed: false where the sample has none
// (the screens show no connection then).
bool StatusWord(const CUSM* meter, std::int16_t* word)
{
    return meter->GetValueShort(SLOT_USE09STATUS, word);
}

bool InAlarm(const CUSM* meter)
{
    const CUsmValueStore* store = meter->GetValueStore();
    std::int16_t word = 0;
    return StatusWord(meter, &word) && (word & STATUS_ERROR) && store->IsErrorActive(ERROR_DEVICE)
           && store->IsErrorActive(ERROR_PATH2_FAILED);
}

bool Healthy(const CUSM* meter)
{
    const CUsmValueStore* store = meter->GetValueStore();
    std::int16_t word = 0;
    return StatusWord(meter, &word) && !(word & STATUS_ERROR) && !store->IsErrorActive(ERROR_DEVICE)
           && !store->IsErrorActive(ERROR_PATH2_FAILED);
}

void ShowScreen(CWidgetTab* strip, int screen)
{
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->GetLayout().tabs[static_cast<std::size_t>(screen)].center());
}

TEST_F(ReplayShots, TheDashboardReplaysTheRecordedHealthyMinuteWhileTheMeterIsInAlarm)
{
    CMainForm* form = m_frame->GetForm();
    CWidgetTab* strip = form->GetTabStrip();
    ShowScreen(strip, SCREEN_DASHBOARD);
    CUSM* meter = GetFrameUsm(form, false);
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(WaitFor([meter] { return meter->IsDataValid(); })) << "the simulator's meter never answered";

    // A minute of the healthy meter, then its log, as the inspection writes it. Where the
    // meter's values came late (a busy machine), the first samples hold none: the minute
    // counts from the first sample with them, or its replay would start without a status.
    ASSERT_TRUE(WaitFor([meter] { return Healthy(meter); }));
    const int withoutValues = meter->GetSampleCount() - 1;
    ASSERT_TRUE(WaitFor([meter, withoutValues] { return meter->GetSampleCount() - withoutValues >= LOG_SECONDS; },
                        RECORDING_TIMEOUT_MS));
    ASSERT_TRUE(Healthy(meter));
    const QString logPath = QDir(AppCore()->GetUserDataDir()).filePath(meter->GetName() + ".log.csv");
    ASSERT_TRUE(CLogData::CreateFromUsm(meter, LOG_SECONDS)->WriteFile(logPath));

    // The meter goes into alarm.
    EXPECT_EQ(m_sim.Command(QStringLiteral("alarm on 1")), "ok");
    ASSERT_TRUE(WaitFor([meter] { return InAlarm(meter); }));
    QTest::qWait(1200); // every widget's one-second tick has drawn it
    Shot(QStringLiteral("replay-1-live-alarm"));

    // Tools > Log Player; the file dialog opens in the user-data folder, where the log is.
    QString dialogFolder;
    onDialog = [&](QDialog& dialog) {
        if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
            dialogFolder = files->directory().absolutePath();
            files->selectFile(logPath);
        }
    };
    CMyMenu* bar = m_frame->GetMenu();
    QMenu* tools = bar->GetMenu(IDS_MENU_TOOLS);
    ASSERT_NE(tools, nullptr);
    bar->setActiveAction(tools->menuAction());
    ASSERT_TRUE(WaitFor([tools] { return tools->isVisible(); }, 5000));
    QAction* logPlayer = nullptr;
    for (QAction* action : tools->actions())
        if (action->data().toInt() == CMD_LOG_PLAYER)
            logPlayer = action;
    ASSERT_NE(logPlayer, nullptr);
    EXPECT_TRUE(logPlayer->isEnabled());
    tools->hide();
    bar->setActiveAction(nullptr);
    logPlayer->trigger();
    EXPECT_EQ(dialogFolder, QDir(AppCore()->GetUserDataDir()).absolutePath());
    QPointer<CDlgLogPlayer> player = FindLogPlayerForUsm(meter);
    ASSERT_FALSE(player.isNull());
    EXPECT_EQ(CDlgLogPlayer::GetSampleCount(player), LOG_SECONDS);

    // The dashboard shows the recorded healthy meter, the picker on light red.
    EXPECT_TRUE(Healthy(meter));
    EXPECT_TRUE(form->IsReplayingOnDashboard());
    const std::int64_t start = CDlgLogPlayer::GetStartTime(player);
    ASSERT_TRUE(WaitFor([&] { return CDlgLogPlayer::GetReplayTime(player) >= start + 3; }, 10000));
    QTest::qWait(1200);
    EXPECT_TRUE(Healthy(meter));
    Shot(QStringLiteral("replay-2-dashboard"), {player});
    ShowScreen(strip, SCREEN_SITE);
    Shot(QStringLiteral("replay-3-site"), {player});
    ShowScreen(strip, SCREEN_ERRORS);
    Shot(QStringLiteral("replay-4-errors"), {player});
    ShowScreen(strip, SCREEN_DASHBOARD);

    // Closing the player brings the live alarm back.
    player->close();
    EXPECT_TRUE(InAlarm(meter));
    EXPECT_FALSE(form->IsReplayingOnDashboard());
    QTest::qWait(1200);
    EXPECT_TRUE(InAlarm(meter));
    Shot(QStringLiteral("replay-5-closed-live-alarm"));
    ShowScreen(strip, SCREEN_ERRORS);
    Shot(QStringLiteral("replay-6-closed-errors"));
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join('\n').toStdString();
}

} // namespace
