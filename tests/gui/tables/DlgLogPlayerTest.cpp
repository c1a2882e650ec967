// The log player: opening a log through its dialog, steering the replay with the buttons,
// what the meter shows meanwhile, closing, and a replayed meter renamed or removed.
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileReader.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/util/textids/UtilTextIds.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/controls/ElidedLabel.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/widgets/ToolTipViewer.h"
#include "support/DoorStepHook.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

constexpr int CATALOGUE_VERSION = 150;
constexpr int LOG_SECONDS = 30;
constexpr double LIVE_VALUE = 4242.0;

// Takes the program messages a window of the site hears.
class CMessageEar : public QWidget
{
public:
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> replayChanged;

protected:
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) == WM_APP_REPLAY_CHANGED) {
            const auto* message = static_cast<const CAppEvent*>(e);
            replayChanged.emplace_back(message->wParam(), message->lParam());
            return true;
        }
        return QWidget::event(e);
    }
};

class DlgLogPlayerTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0);
        Clock::SetFixed(QDateTime(QDate(2027, 3, 5), QTime(10, 0, 0)));
        theApp.SetSiteName("Nord");
        ASSERT_TRUE(QDir().mkpath(Path("data")));
        ASSERT_TRUE(theApp.SetUserDataDir(Path("data")));
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, "M1", 0, 0, false);
        m_meter->SetMatrixVersion(CATALOGUE_VERSION);
        m_meter->GetValueStore()->Init(USM_HISTORY_DEPTH);
        m_meter->GetValueStore()->Sample(Clock::NowSecs());
        sUsmValue& live = m_meter->GetValueStore()->Slot(SLOT_CM);
        live.history[static_cast<std::size_t>(live.newest)] = LIVE_VALUE;
        theApp.AddToolWindow(&m_ear);
    }

    void TearDown() override
    {
        CloseLogPlayer();
        SetModalResponder({});
        theApp.RemoveToolWindow(&m_ear);
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetSiteName({});
        Clock::Release();
        MeterTest::TearDown();
    }

    // A log of LOG_SECONDS seconds ending an hour ago; the speed of sound is the sample's
    // number, oldest first.
    std::unique_ptr<CLogData> MakeLog() const
    {
        auto log = std::make_unique<CLogData>(m_meter);
        log->InitSamples(LOG_SECONDS);
        for (int i = 0; i < LOG_SECONDS; ++i)
            log->Slot(SLOT_CM).Push(100.0 + i);
        log->SetNewestTime(Clock::NowSecs() - 3600);
        return log;
    }

    // The start time of the log of MakeLog.
    static std::int64_t LogStart() { return Clock::NowSecs() - 3600 - LOG_SECONDS + 1; }

    // The file dialog answers with the path; the folder it started in is kept.
    void ChooseFile(const QString& path)
    {
        SetModalResponder([this, path](QDialog& dialog) {
            auto& files = dynamic_cast<CSparkFileDialog&>(dialog);
            m_dialogFolder = files.directory().absolutePath();
            m_dialogTitle = files.windowTitle();
            m_dialogFilters = files.nameFilters();
            ++m_dialogs;
            files.selectFile(path);
            return int(QDialog::Accepted);
        });
    }

    static QString Text(CDlgLogPlayer* player, int id) { return static_cast<QLabel*>(FindCtrl(player, id))->text(); }
    static void Click(CDlgLogPlayer* player, int id) { static_cast<QPushButton*>(FindCtrl(player, id))->click(); }
    static int Progress(CDlgLogPlayer* player)
    {
        return static_cast<CSparkProgressCtrl*>(FindCtrl(player, CDlgLogPlayer::IDC_PROGRESS))->value();
    }

    CUSM* m_meter = nullptr;
    CMessageEar m_ear;
    int m_dialogs = 0;
    QString m_dialogFolder;
    QString m_dialogTitle;
    QStringList m_dialogFilters;
};

TEST_F(DlgLogPlayerTest, OpensAChosenLogOnceAndReplaysItOnTheMeter)
{
    const QString path = Path("M1.log.csv");
    ASSERT_TRUE(MakeLog()->WriteFile(path));
    ChooseFile(path);
    QWidget frame;
    frame.setGeometry(100, 100, 800, 600);
    frame.show();
    OpenLogPlayer(&frame, m_meter);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(m_dialogFolder, QDir(Path("data")).absolutePath());
    EXPECT_EQ(m_dialogTitle, "Log File auswählen");
    EXPECT_EQ(m_dialogFilters, QStringList{"Quorvalent Log Files (*.log.csv)"});

    CDlgLogPlayer* player = FindLogPlayerForUsm(m_meter);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->windowHandle()->transientParent(), frame.windowHandle());
    EXPECT_EQ(player->parentWidget(), nullptr); // the frame's end is not the player's
    EXPECT_EQ(player->windowTitle(), "Log Player - M1 - Quorvalent");
    EXPECT_EQ(Text(player, CDlgLogPlayer::IDC_USMTEXT), "M1");
    EXPECT_EQ(Text(player, CDlgLogPlayer::IDC_FILE), path);
    EXPECT_EQ(CDlgLogPlayer::GetSampleCount(player), LOG_SECONDS);
    EXPECT_EQ(CDlgLogPlayer::GetStartTime(player), LogStart());
    EXPECT_EQ(CDlgLogPlayer::GetReplayTime(player), LogStart());
    EXPECT_EQ(m_meter->GetValue(SLOT_CM, 0), 100.0);
    ASSERT_EQ(m_ear.replayChanged.size(), 1u);
    EXPECT_EQ(m_ear.replayChanged[0].first, reinterpret_cast<std::uintptr_t>(m_meter));
    EXPECT_EQ(m_ear.replayChanged[0].second, reinterpret_cast<std::intptr_t>(player));

    // A second command while the player is open does nothing, not even ask.
    OpenLogPlayer(&frame, m_meter);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), player);

    // The player ticks by itself once a second.
    QTRY_COMPARE_WITH_TIMEOUT(CDlgLogPlayer::GetReplayTime(player), LogStart() + 1, 10000);
    EXPECT_EQ(m_meter->GetValue(SLOT_CM, 0), 101.0);
}

// The name of a log in a deep folder: the player shows its file name whole, the folders
// elided in their middle, and the whole path in the tooltip.
TEST_F(DlgLogPlayerTest, ALongNameIsShownWithItsFileNameWholeAndTheWholePathInTheTooltip)
{
    const QString folder = Path("data/Nordanlage/Aufzeichnungen/Inbetriebnahme Dezember/Messstrecke Nord");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("Nordanlage_USM 1_TCP_16Dec26_1.log.csv");
    const QString path = folder + u'/' + name;
    ASSERT_TRUE(MakeLog()->WriteFile(path));
    ChooseFile(path);
    OpenLogPlayer(nullptr, m_meter);
    CDlgLogPlayer* player = FindLogPlayerForUsm(m_meter);
    ASSERT_NE(player, nullptr);
    auto* label = qobject_cast<CElidedLabel*>(FindCtrl(player, CDlgLogPlayer::IDC_FILE));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), path);
    EXPECT_EQ(label->toolTip(), ToolTipHtml(path));
    ASSERT_GT(label->fontMetrics().horizontalAdvance(path), label->contentsRect().width());
    const QString shown = label->ShownText();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    EXPECT_TRUE(shown.endsWith(u'/' + name)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
}

// The meter's name in its band: whole while the lines below it have room for it, ending in
// an ellipsis beyond, the whole name in the tooltip.
TEST_F(DlgLogPlayerTest, TheMetersNameStandsWholeWhereThereIsRoomAndEndsInAnEllipsisBeyond)
{
    auto* player = new CDlgLogPlayer(m_meter, MakeLog());
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    auto* band = qobject_cast<CElidedLabel*>(FindCtrl(player, CDlgLogPlayer::IDC_USMTEXT));
    ASSERT_NE(band, nullptr);
    const int lines = FindCtrl(player, CDlgLogPlayer::IDC_FILE)->width();

    const QString fits = QStringLiteral("Verdichterstation Nordstrang Eingang");
    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), m_meter, fits);
    EXPECT_EQ(band->ShownText(), fits);
    EXPECT_LE(band->fontMetrics().horizontalAdvance(fits), band->contentsRect().width());
    EXPECT_LE(band->width(), lines);

    const QString longer = fits + QStringLiteral(" Messstrecke 2 hinter dem Filter und vor dem Regler, Zähler B");
    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), m_meter, longer);
    EXPECT_EQ(band->width(), lines);
    EXPECT_TRUE(band->ShownText().contains(QChar(0x2026))) << band->ShownText().toStdString();
    EXPECT_LE(band->fontMetrics().horizontalAdvance(band->ShownText()), band->contentsRect().width());
    EXPECT_EQ(band->toolTip(), ToolTipHtml(longer));
}

TEST_F(DlgLogPlayerTest, ABadFileOrNoMeterOpensNoPlayer)
{
    const QString path = Path("bad.log.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("something else\r\n");
    file.close();
    ChooseFile(path);
    OpenLogPlayer(nullptr, m_meter);
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), nullptr);
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], path + "\nZeile 1: falsche Version");
    EXPECT_EQ(m_meter->GetValue(SLOT_CM, 0), LIVE_VALUE);

    // Cancel, and a frame showing all meters: nothing either.
    SetModalResponder([](QDialog&) { return int(QDialog::Rejected); });
    OpenLogPlayer(nullptr, m_meter);
    OpenLogPlayer(nullptr, nullptr);
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), nullptr);
    EXPECT_TRUE(m_ear.replayChanged.empty());
}

// A log of 200 MB that another program cuts to 60 MB while the player reads it (as the door
// reads its first part) is refused as changed while it was read, not taken for a log that
// ends where the cut came: no player opens, and the meter keeps its live values.
TEST_F(DlgLogPlayerTest, ALogCutWhileItIsReadIsRefused)
{
    constexpr qint64 MB = 1024 * 1024;
    const QString path = Path("M1.log.csv");
    ASSERT_TRUE(MakeLog()->WriteFile(path));
    // The rest a hole of the file system: it reads as zeros and takes no room.
    ASSERT_TRUE(QFile::resize(path, 200 * MB));
    bool reading = false, cut = false;
    const CDoorStepHook hook([&](EDoorStep step) {
        if (reading && !cut && step == EDoorStep::PartRead)
            cut = QFile::resize(path, 60 * MB);
    });
    ChooseFile(path);
    reading = true;
    OpenLogPlayer(nullptr, m_meter);
    EXPECT_TRUE(cut);
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), nullptr);
    EXPECT_EQ(m_boxes.texts, QStringList{CLogFileReader::FormatMessage(IDS_LOG_READ_FAILED, path, 0) + u'\n'
                                         + LoadLangString(IDS_FILE_SHRINKS_WHILE_READ)});
    EXPECT_EQ(m_meter->GetValue(SLOT_CM, 0), LIVE_VALUE);
    EXPECT_TRUE(m_ear.replayChanged.empty());
}

TEST_F(DlgLogPlayerTest, ButtonsSteerTheReplayAndClosingBringsTheLiveValuesBack)
{
    auto* player = new CDlgLogPlayer(m_meter, MakeLog());
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    const struct
    {
        const char* what;
        int button; // 0: none
        int ticks;
        int position;
    } cases[] = {
        {"playing from the oldest sample", 0, 2, 2},
        {"fast rewind stops at the oldest sample", CDlgLogPlayer::IDC_FR, 2, 0},
        {"fast forward", CDlgLogPlayer::IDC_FF, 3, 15},
        {"pause keeps the second", CDlgLogPlayer::IDC_PAUSE, 3, 15},
        {"play", CDlgLogPlayer::IDC_PLAY, 1, 16},
        {"fast forward stops at the newest sample", CDlgLogPlayer::IDC_FF, 4, LOG_SECONDS - 1},
        {"rewind: oldest sample, then playing", CDlgLogPlayer::IDC_REW, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.button)
            Click(player, c.button);
        for (int i = 0; i < c.ticks; ++i)
            player->OnTick();
        EXPECT_EQ(CDlgLogPlayer::GetReplayTime(player), LogStart() + c.position);
        EXPECT_EQ(Progress(player), c.position);
        EXPECT_EQ(m_meter->GetValue(SLOT_CM, 0), 100.0 + c.position);
        EXPECT_EQ(Text(player, CDlgLogPlayer::IDC_AKTTIME),
                  QDateTime::fromSecsSinceEpoch(LogStart() + c.position).toString("dd.MM.yyyy HH:mm:ss"));
    }
    EXPECT_EQ(static_cast<CSparkProgressCtrl*>(FindCtrl(player, CDlgLogPlayer::IDC_PROGRESS))->maximum(), LOG_SECONDS - 1);

    // Paused half-way, as the gallery shows it.
    Click(player, CDlgLogPlayer::IDC_PAUSE);
    player->SetReplayTime(LogStart() + LOG_SECONDS / 2);
    QCoreApplication::processEvents();
    QDir gallery(QStringLiteral(QV_GALLERY_DIR));
    gallery.mkpath(QStringLiteral("."));
    EXPECT_TRUE(player->grab().save(gallery.filePath(QStringLiteral("log-player.png"))));

    // Return and Escape keep the player open and paused.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(player, key);
    QTest::keyClick(FindCtrl(player, CDlgLogPlayer::IDC_PLAY), Qt::Key_Escape);
    player->OnTick();
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(CDlgLogPlayer::GetReplayTime(player), LogStart() + LOG_SECONDS / 2);

    QPointer<CDlgLogPlayer> closing(player);
    m_ear.replayChanged.clear();
    CloseLogPlayer();
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), nullptr);
    EXPECT_EQ(FindLogPlayerForUsm(m_meter), nullptr);
    EXPECT_EQ(m_meter->GetValue(SLOT_CM, 0), LIVE_VALUE);
    ASSERT_EQ(m_ear.replayChanged.size(), 1u);
    EXPECT_EQ(m_ear.replayChanged[0].first, reinterpret_cast<std::uintptr_t>(m_meter));
    EXPECT_EQ(m_ear.replayChanged[0].second, 0);
    QTRY_VERIFY_WITH_TIMEOUT(closing.isNull(), 10000);
}

TEST_F(DlgLogPlayerTest, FollowsARenameAndLetsGoOfARemovedMeter)
{
    auto* player = new CDlgLogPlayer(m_meter, MakeLog());
    player->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CDlgLogPlayer> watched(player);
    player->show();

    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), m_meter, "M9");
    EXPECT_EQ(player->windowTitle(), "Log Player - M9 - Quorvalent");
    EXPECT_EQ(Text(player, CDlgLogPlayer::IDC_USMTEXT), "M9");
    EXPECT_EQ(FindLogPlayerForUsm(m_meter), player);

    // Another meter goes: the player stays.
    CUSM* other = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, "M2", 0, 0, false);
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), other);
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), player);

    m_ear.replayChanged.clear();
    const auto removed = reinterpret_cast<std::uintptr_t>(m_meter);
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), m_meter);
    m_meter = nullptr;
    EXPECT_EQ(CDlgLogPlayer::GetOpen(), nullptr);
    ASSERT_EQ(m_ear.replayChanged.size(), 1u);
    EXPECT_EQ(m_ear.replayChanged[0].first, removed);
    EXPECT_EQ(m_ear.replayChanged[0].second, 0);
    // A tick that was on its way does not reach the meter any more.
    if (watched)
        watched->OnTick();
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 10000);
}

} // namespace
