// The dashboard's diagnosis widgets together on meters fed directly: every place gets its
// widget, pictures of a six-path and a three-path meter and of the site table for the
// gallery, and what one second's repaint costs (printed, not asserted).
#include "support/DiagnosisTestSupport.h"
#include "support/ExpertPass.h"
#include "support/TestLanguages.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/statistics/StatisticsTable.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/widgets/dashboard/DashboardWidgets.h"
#include "gui/mainwindow/screens/ScreenDashboard.h"
#include "gui/widgets/flow/WidgetBarProfile.h"
#include "gui/widgets/site/WidgetSiteContent.h"
#include "gui/widgets/status/WidgetUsmStatus.h"
#include "core/platform/AppEvent.h"
#include "gui/ui/widgets/AppMessage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>

namespace {

constexpr int CANVAS_W = CScreenDashboard::CANVAS_WIDTH, CANVAS_H = CScreenDashboard::CANVAS_HEIGHT;
constexpr int REPAINTS = 20;

class DashboardWidgetsTest : public DiagnosisTest
{
protected:
    // A canvas with the status strip above the dashboard's widgets, for a meter.
    QWidget* MakeDashboard(CTestFrame& frame, bool threePath)
    {
        frame.resize(CANVAS_W, CANVAS_H + CWidgetUsmStatus::ROW_HEIGHT);
        auto* strip = new CWidgetUsmStatus(&frame);
        strip->setGeometry(0, 0, CANVAS_W, CWidgetUsmStatus::ROW_HEIGHT);
        auto* canvas = new QWidget(&frame);
        canvas->setGeometry(0, CWidgetUsmStatus::ROW_HEIGHT, CANVAS_W, CANVAS_H);
        canvas->setAutoFillBackground(true);
        canvas->setPalette(QColor(0xEE, 0xEE, 0xEE));
        // The dashboard's places but the two trends, which belong to the charts.
        for (int i = 0; i < CScreenDashboard::WidgetCount; ++i) {
            const auto place = static_cast<CScreenDashboard::EWidget>(i);
            const QRect r = CScreenDashboard::CanvasRect(place, threePath);
            if (r.isEmpty() || place == CScreenDashboard::Trend1 || place == CScreenDashboard::Trend2)
                continue;
            QWidget* w = CreateDashboardWidget(CScreenDashboard::CtrlId(place), canvas);
            EXPECT_NE(w, nullptr) << CScreenDashboard::CtrlId(place);
            if (w)
                w->setGeometry(r);
        }
        SendMessageToDescendants(&frame, WM_APP_SCREEN_CHANGED);
        return &frame;
    }

    // The one-second tick of every widget inside, then a picture of it for the gallery.
    static void Save(QWidget* w, const char* name)
    {
        for (CWidgetBarProfile* bars : w->findChildren<CWidgetBarProfile*>())
            bars->Refresh();
        QDir gallery(QStringLiteral(QV_GALLERY_DIR));
        gallery.mkpath(QStringLiteral("."));
        EXPECT_TRUE(w->grab().save(gallery.filePath(QString::fromLatin1(name))));
    }

    // The cost of one repaint of every widget inside, in ms, averaged.
    static double RepaintCost(QWidget* w)
    {
        QPixmap target(w->size());
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < REPAINTS; ++i)
            w->render(&target);
        return static_cast<double>(clock.nsecsElapsed()) / 1e6 / REPAINTS;
    }

    // A meter in trouble: a warning transducer, a failed path, low SNR and a large swirl.
    static void FeedTrouble(CUSM& meter)
    {
        FeedNormal(meter);
        Set(meter, SLOT_SNRUP0 + 2, 14.0);
        Set(meter, SLOT_DRALLWINKEL0 + 1, -12.0);
        Set(meter, SLOT_VOLUMENSTROM, -310.0);
        Set(meter, SLOT_PERFORMANCE, 80.0);
        SetStatus(meter, 0x0800 | 0x8000);
        SetErrors(meter, {25, 113});
    }
};

TEST_F(DashboardWidgetsTest, EveryPlaceGetsItsWidget)
{
    for (const int ctrl : DASHBOARD_WIDGET_CTRLS) {
        QWidget* w = CreateDashboardWidget(ctrl, nullptr);
        ASSERT_NE(w, nullptr) << ctrl;
        delete w;
    }
    EXPECT_EQ(CreateDashboardWidget(1134, nullptr), nullptr); // a trend place
}

// The headings of the statistics table and the titles of the profile diagram keep to their
// places in every language: a wider one runs into its neighbour or over the diagram.
TEST_F(DashboardWidgetsTest, HeadingsAndTitlesFitTheirPlacesInEveryLanguage)
{
    constexpr int HEADING_STYLE = 2, PROFILE_STYLE = 9;
    // Profile diagram: titles right-aligned at x 276 beside the diagram, which ends at 192;
    // the axis titles right-aligned at 55 and left-aligned at 197.
    constexpr int BESIDE_DIAGRAM = 276 - 192 - 2, VERTICAL_AXIS_TITLE = 55, HORIZONTAL_AXIS_TITLE_X = 197;
    const int profileWidth = CScreenDashboard::CanvasRect(CScreenDashboard::ProfileIndication, false).width();
    const auto column = [](int c) { return STATS_COLUMN_WIDTHS[static_cast<std::size_t>(c)] - STATS_TEXT_INSET; };
    const struct
    {
        const char* place;
        unsigned text;
        int style;
        int room;
    } places[] = {
        {"statistics, path", IDS_STATS_PATH, HEADING_STYLE, column(STATS_PATH)},
        {"statistics, AGC", IDS_AGC, HEADING_STYLE, column(STATS_AGC)},
        {"statistics, SNR", IDS_SNR, HEADING_STYLE, column(STATS_SNR)},
        {"statistics, speed of sound", IDS_SOS, HEADING_STYLE, column(STATS_SOS)},
        {"statistics, performance", IDS_PERF_SHORT, HEADING_STYLE, column(STATS_PERFORMANCE)},
        {"profile, symmetry beside the diagram", IDS_SYMMETRY, PROFILE_STYLE, BESIDE_DIAGRAM},
        {"profile, profile factor beside the diagram", IDS_PROFILE_FACTOR, PROFILE_STYLE, BESIDE_DIAGRAM},
        {"profile, symmetry axis", IDS_SYMMETRY, PROFILE_STYLE, VERTICAL_AXIS_TITLE},
        {"profile, profile factor axis", IDS_PROFILE_FACTOR, PROFILE_STYLE, profileWidth - HORIZONTAL_AXIS_TITLE_X},
    };
    for (const sTestLanguage& language : TEST_LANGUAGES) {
        SelectTestLanguage(language.index);
        for (const auto& p : places) {
            const QString text = LoadLangString(p.text);
            EXPECT_LE(MeasureText(text, p.style).width(), p.room)
                << language.code << ", " << p.place << ": \"" << text.toStdString() << "\"";
        }
    }
    SelectTestLanguage(LANG_DE);
}

TEST_F(DashboardWidgetsTest, GalleryAndRepaintCost)
{
    auto six = MakeMeter("Nord");
    FeedNormal(*six);
    sUsmSettings settings = six->GetSettings();
    settings.limits.snrUsed = settings.limits.swirlUsed = settings.limits.performanceUsed = true;
    six->ApplySettings(settings);
    CTestFrame frame6;
    frame6.current = frame6.selection = six.get();
    MakeDashboard(frame6, false);
    Save(&frame6, "dashboard-six-path.png");
    FeedTrouble(*six);
    Save(&frame6, "dashboard-six-path-alarm.png");
    const double sixCost = RepaintCost(&frame6);

    auto three = MakeMeter("Sued", true);
    FeedNormal(*three);
    CTestFrame frame3;
    frame3.current = frame3.selection = three.get();
    MakeDashboard(frame3, true);
    Save(&frame3, "dashboard-three-path.png");

    theApp.SetSiteName("Nord");
    for (int i = 0; i < 8; ++i) {
        CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(),
                                    sUsmSettings{}, QStringLiteral("USM %1").arg(i + 1), 1000 + i, SERIAL_CONFIRMED, false);
        if (i == 2)
            continue; // no answer from this one
        i == 3 ? FeedTrouble(*meter) : FeedNormal(*meter);
        if (i == 3)
            meter->SetSerialState(SERIAL_MISMATCH);
        if (i == 5)
            Set(*meter, SLOT_PERFORMANCE, 20.0);
    }
    CTestFrame siteFrame;
    siteFrame.resize(1300, 9 * 40);
    auto* site = new CWidgetSiteContent(&siteFrame);
    site->setGeometry(0, 0, 1300, 9 * 40);
    Save(&siteFrame, "site-overview.png");
    const double siteCost = RepaintCost(&siteFrame);
    while (!theApp.GetMeters().empty())
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
    theApp.SetSiteName({});

    std::printf("benchmark: one repaint of the dashboard (strip and ten widgets) %.2f ms, "
                "of the site overview with 8 meters %.2f ms\n",
                sixCost, siteCost);
}

} // namespace
