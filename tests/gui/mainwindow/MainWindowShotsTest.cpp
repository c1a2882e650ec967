// The main window as a new user meets it: the program starts on a site with two meters of
// the simulator and shows its window; every screen, the narrow window's overflow popup and
// each drop-down menu at levels 0 and 3 are written to the gallery for a person to look at.
#include "core/meter/usm/Usm.h"
#include "core/util/LangStrings.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MenuModel.h"
#include "gui/mainwindow/MyMenu.h"
#include "core/meter/values/ErrorTables.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/status/UsmStatusStrip.h"
#include "core/ui/images/PngIds.h"
#include "gui/mainwindow/screens/ScreenDashboard.h"
#include "gui/mainwindow/screens/ScreenErrors.h"
#include "gui/mainwindow/screens/ScreenPlots.h"
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "gui/tables/errors/GridErrors.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/widgets/flow/WidgetPathVelocity.h"
#include "gui/mainwindow/WidgetTab.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/plot/PlotsScreenContent.h"
#include "gui/widgets/plot/WidgetPEPlot.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"
#include "gui/widgets/site/WidgetUsmCombo.h"
#include "gui/widgets/status/WidgetUsmStatus.h"
#include "ShotsFixture.h"
#include "support/ExpertPass.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <cstdio>

namespace {

class MainWindowShots : public ProgramShots
{
protected:
    void MenuShots(int level)
    {
        CMyMenu* bar = m_frame->GetMenu();
        for (unsigned id : MenuBarMenus()) {
            QMenu* menu = bar->GetMenu(id);
            ASSERT_NE(menu, nullptr);
            bar->setActiveAction(menu->menuAction());
            ASSERT_TRUE(WaitFor([menu] { return menu->isVisible(); }, 5000));
            Shot(QStringLiteral("mainwindow-menu-%1-level%2").arg(LoadLangString(id)).arg(level), {menu}, true);
            menu->hide();
            bar->setActiveAction(nullptr);
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(MainWindowShots, ANewUserSeesTheMainWindowItsScreensAndMenus)
{
    CMainForm* form = m_frame->GetForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitFor([] {
        return std::all_of(theApp.GetMeters().begin(), theApp.GetMeters().end(),
                           [](const CUSM* meter) { return meter->IsDataValid(); });
    })) << "the simulator's meters never answered";

    CWidgetTab* strip = form->GetTabStrip();
    EXPECT_EQ(strip->GetTabCount(), SCREEN_COUNT);
    EXPECT_EQ(theApp.GetUserLevelName(), QStringLiteral("Monitor"));
    EXPECT_FALSE(strip->GetLayout().overflow);
    const CUsmCombo* picker = static_cast<CWidgetUsmCombo*>(form->GetUsmPicker())->GetCombo();
    EXPECT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->currentText(), QStringLiteral("USM 1"));

    for (int screen = 0; screen < SCREEN_COUNT; ++screen) {
        const QRect tab = strip->GetLayout().tabs[static_cast<std::size_t>(screen)];
        QTest::mouseClick(strip, Qt::LeftButton, {}, tab.center());
        EXPECT_EQ(form->GetShownScreen(), screen);
        const QString name = LoadLangString(ScreenNameId(screen));
        EXPECT_EQ(m_frame->windowTitle(), Sprintf(u"%s - USM 1 - %s - Quorvalent", name, QString::fromLatin1(kShotsSite)));
        if (screen == SCREEN_RAWDATA) {
            // The meter's raw-data type and sub-type arrive with the next read.
            const auto* raw = static_cast<CScreenRawData*>(form->GetScreen(screen));
            EXPECT_TRUE(WaitFor([raw] { return raw->GetTypeCombo()->count() > 0; }, 10000));
            EXPECT_FALSE(raw->GetSubTypeEdit()->text().isEmpty());
        }
        if (screen == SCREEN_PLOTS) {
            // The read-out shows every curve's value once the plot has taken its first one.
            const auto* plots = static_cast<CScreenPlots*>(form->GetScreen(screen));
            CChart* chart = plots->GetContent()->GetChart()->GetChart();
            // The mouse off the chart: the read-out follows the newest values.
            QCursor::setPos(m_frame->mapToGlobal(QPoint(5, m_frame->height() - 5)));
            EXPECT_TRUE(WaitFor([chart] { return !chart->GetTableCell(0, 2).isEmpty(); }, 10000));
        }
        Shot(QStringLiteral("mainwindow-screen%1").arg(screen));
    }

    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->GetLayout().tabs[SCREEN_DASHBOARD].center());
    MenuShots(0);
    theApp.SetUser(3, {});
    MenuShots(3);
    theApp.SetUser(0, {});

    m_frame->resize(700, 600);
    QCoreApplication::processEvents();
    ASSERT_TRUE(strip->GetLayout().overflow);
    const QPoint more = strip->GetLayout().moreButton.center();
    QTest::mouseClick(strip, Qt::LeftButton, {}, more);
    ASSERT_NE(strip->GetPopup(), nullptr);
    EXPECT_TRUE(strip->GetPopupRows().userRow);
    EXPECT_FALSE(strip->GetPopupRows().tabs.empty());
    Shot(QStringLiteral("mainwindow-narrow-popup"), {strip->GetPopup()}, true);
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join('\n').toStdString();
}

// The live diagnosis as a service engineer meets it: the dashboards of a six-path and of a
// three-path meter with values that move, the site overview with both meters, and an alarm
// of the meter that turns the status icons, the path bar and the errors tab red and back.
TEST_F(MainWindowShots, LiveDiagnosisFollowsTheMeterIntoAlarmAndBack)
{
    CMainForm* form = m_frame->GetForm();
    CUSM* six = theApp.FindUsm(QStringLiteral("USM 1"));
    CUSM* three = theApp.FindUsm(QStringLiteral("USM 2"));
    ASSERT_TRUE(six && three);
    // Identified, with their serial numbers confirmed and some history behind the trends.
    ASSERT_TRUE(WaitFor([&] {
        return six->GetSerialState() == SERIAL_CONFIRMED && three->IsThreePath() && six->GetSampleCount() >= 3
               && three->GetSampleCount() >= 3;
    })) << "the simulator's meters were never identified";
    CWidgetTab* strip = form->GetTabStrip();
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->GetLayout().tabs[SCREEN_DASHBOARD].center());
    m_frame->resize(1440, 1040);
    QCoreApplication::processEvents();

    // Six paths; a few seconds later the values have moved.
    const double flowBefore = six->GetValue(SLOT_VOLUMENSTROM);
    QTest::qWait(1500);
    Shot(QStringLiteral("mainwindow-dashboard-six-path"));
    const QImage first = m_frame->grab().toImage();
    EXPECT_TRUE(WaitFor([&] { return six->GetValue(SLOT_VOLUMENSTROM) != flowBefore; }, 10000));
    QTest::qWait(2500);
    Shot(QStringLiteral("mainwindow-dashboard-six-path-later"));
    EXPECT_NE(m_frame->grab().toImage(), first) << "nothing on the dashboard moved";

    // Three paths: the dashboard of the other meter.
    SendAppMessage(m_frame, WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(three), 0);
    QTest::qWait(1500);
    auto* dashboard = static_cast<CScreenDashboard*>(form->GetScreen(SCREEN_DASHBOARD));
    EXPECT_TRUE(dashboard->GetWidget(CScreenDashboard::SwirlAngle)->isHidden());
    Shot(QStringLiteral("mainwindow-dashboard-three-path"));

    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->GetLayout().tabs[SCREEN_SITE].center());
    QTest::qWait(1200);
    Shot(QStringLiteral("mainwindow-site-two-meters"));

    // The alarm: the meter's state icon, its failed path 2 and the errors tab turn red.
    SendAppMessage(m_frame, WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(six), 0);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->GetLayout().tabs[SCREEN_DASHBOARD].center());
    const auto* pathBars = static_cast<CWidgetPathVelocity*>(dashboard->GetWidget(CScreenDashboard::PathVelocity));
    const auto red = [&] {
        std::int16_t word = 0;
        const bool present = six->GetValueShort(SLOT_USE09STATUS, &word);
        return OverallStateIcon(present, static_cast<std::uint16_t>(word)).png == IDP_METER_ERROR
               && pathBars->Graph().BarFillColour(1) == CLR_LIMIT_ALARM && strip->GetWorstStateIcon() == CWidgetTab::ICON_WORST_STATE;
    };
    ASSERT_FALSE(red());
    EXPECT_EQ(m_sim.Command(QStringLiteral("alarm on 1")), "ok");
    QElapsedTimer alarm;
    alarm.start();
    ASSERT_TRUE(WaitFor(red)) << "the alarm did not show";
    std::printf("alarm shown after %lld ms\n", static_cast<long long>(alarm.elapsed()));
    QTest::qWait(1200);
    Shot(QStringLiteral("mainwindow-dashboard-alarm"));

    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->GetLayout().tabs[SCREEN_ERRORS].center());
    auto* errors = static_cast<CScreenErrors*>(form->GetScreen(SCREEN_ERRORS));
    ASSERT_TRUE(WaitFor([errors] { return errors->GetGrid()->GetRowCount() >= 1 + 4; }, 10000));
    EXPECT_EQ(errors->GetGrid()->GetItemText(1, 0), QStringLiteral("USM 1"));
    Shot(QStringLiteral("mainwindow-errors-active"));
    // "All meters" picked while one is in alarm: the strip shows the worst state only.
    SendAppMessage(m_frame, WM_APP_METER_SELECTED, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->GetStatusWidget()->IsShowingAllMeters());
    EXPECT_EQ(static_cast<CWidgetUsmCombo*>(form->GetUsmPicker())->GetCombo()->currentText(), QStringLiteral("Alle USMs"));
    Shot(QStringLiteral("mainwindow-errors-all-meters"));
    SendAppMessage(m_frame, WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(six), 0);

    EXPECT_EQ(m_sim.Command(QStringLiteral("alarm off")), "ok");
    alarm.restart();
    ASSERT_TRUE(WaitFor([&] {
        std::int16_t word = 0;
        return six->GetValueShort(SLOT_USE09STATUS, &word) && !(word & 0x0C00) && pathBars->Graph().BarFillColour(1) != CLR_LIMIT_ALARM
               && strip->GetWorstStateIcon() != CWidgetTab::ICON_WORST_STATE;
    })) << "the alarm did not clear";
    std::printf("alarm cleared after %lld ms\n", static_cast<long long>(alarm.elapsed()));
    ASSERT_TRUE(WaitFor([errors] { return errors->GetGrid()->GetRowCount() == 2; }, 10000));
    EXPECT_EQ(errors->GetGrid()->GetItemText(1, 1), QStringLiteral("keine Fehler"));
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join('\n').toStdString();
}

// A link that drops every 0.6 s: the errors tab's icon, the status strip and the errors say
// the same of the meter at every moment, as its samples of each second have it; over the
// seconds they show the link both up and down.
TEST_F(MainWindowShots, OnTheErrorsScreenTheTabIconStripAndListFollowTheLinkTogether)
{
    // One meter, so that the tab's worst state is that meter's.
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.FindUsm(QStringLiteral("USM 2")));
    CUSM* meter = theApp.FindUsm(QStringLiteral("USM 1"));
    ASSERT_TRUE(WaitFor([meter] { return meter->GetSampleCount() >= 2 && meter->IsDataValid(); }));
    CMainForm* form = m_frame->GetForm();
    SendAppMessage(m_frame, WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(meter), 0);
    CWidgetTab* tabs = form->GetTabStrip();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->GetLayout().tabs[SCREEN_ERRORS].center());
    auto* errors = static_cast<CScreenErrors*>(form->GetScreen(SCREEN_ERRORS));
    const CWidgetUsmStatus* status = form->GetStatusWidget();
    QString linkFailed;
    GetErrorText(linkFailed, ERROR_LINK_FAILED);
    const int noConnection = OverallStateIcon(false, 0).png;

    // The link down and up again every 0.6 s.
    QTimer drops;
    bool closed = false;
    QObject::connect(&drops, &QTimer::timeout, [this, &closed] {
        closed = !closed;
        m_sim.Command(closed ? QStringLiteral("close") : QStringLiteral("open"));
    });
    drops.start(600);
    int up = 0, down = 0;
    QStringList mixed;
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < 12000) {
        QTest::qWait(25);
        // As the window shows them: the repaints that are due first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const bool tabDown = tabs->GetWorstStateIcon() == IDP_WORST_NODATA;
        const bool stripDown = status->GetShownStateIcon() == noConnection;
        const bool listDown = errors->GetGrid()->GetItemText(1, 1) == linkFailed;
        if (tabDown && stripDown && listDown)
            ++down;
        else if (!tabDown && !stripDown && !listDown)
            ++up;
        else
            mixed << QStringLiteral("%1 ms: tab %2, strip %3, list %4")
                         .arg(run.elapsed())
                         .arg(tabDown ? "down" : "up", stripDown ? "down" : "up", listDown ? "down" : "up");
    }
    drops.stop();
    if (closed)
        m_sim.Command(QStringLiteral("open"));
    std::printf("link up %d, down %d, contradicting %lld of the looks\n", up, down, static_cast<long long>(mixed.size()));
    EXPECT_TRUE(mixed.isEmpty()) << mixed.join(u'\n').toStdString();
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
}

TEST_F(MainWindowShots, OnTheRawDataScreenEveryPathIsReadAndShownWithItsArrivalTime)
{
    CMainForm* form = m_frame->GetForm();
    ASSERT_TRUE(WaitFor([] { return theApp.GetMeters().front()->IsDataValid(); }));
    CWidgetTab* strip = form->GetTabStrip();
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->GetLayout().tabs[SCREEN_RAWDATA].center());
    auto* raw = static_cast<CScreenRawData*>(form->GetScreen(SCREEN_RAWDATA));
    CWidgetRawDataSelector* selector = raw->GetSelector();
    CWidgetPERawData* chart = raw->GetChart();
    ASSERT_TRUE(WaitFor([selector] { return selector->Layout().size() == 6; }));

    // Both boxes of every path ticked, as the user clicks them.
    const QPoint scroll(selector->GetScrollPos(Qt::Horizontal), selector->GetScrollPos(Qt::Vertical));
    QElapsedTimer reading;
    reading.start();
    for (const sRawSelectorRow& row : selector->Layout())
        for (const QRect& box : row.boxes)
            QTest::mouseClick(selector, Qt::LeftButton, {}, box.center() - scroll);
    const auto allRead = [chart] {
        for (int path = 0; path < 6; ++path)
            if (!chart->Signals().Path(path).hasData)
                return false;
        return chart->Outstanding() == 0;
    };
    ASSERT_TRUE(WaitFor(allRead, 120000)) << "the six paths were not read";
    std::printf("six paths read in %.1f s\n", static_cast<double>(reading.elapsed()) / 1000);
    for (int path = 0; path < 6; ++path) {
        EXPECT_EQ(selector->ResultTip(path), QStringLiteral("Letztes Update")) << path;
        EXPECT_FALSE(selector->ResultText(path).isEmpty()) << path;
        EXPECT_EQ(chart->Chart()->DrawnPoints(2 * path), RAW_SAMPLE_COUNT) << path;
    }
    EXPECT_EQ(chart->Chart()->LegendRowCount(), 12);
    // The read-out cursor where the first bursts arrive.
    chart->MoveCursor(760);
    Shot(QStringLiteral("mainwindow-rawdata-six-paths"));
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join('\n').toStdString();
}

} // namespace
