// The dashboard's diagnosis widgets together on meters fed directly: every place gets its
// widget, pictures of a six-path and a three-path meter and of the site table for the
// gallery, and what one second's repaint costs (printed, not asserted).
#include "support/DiagnosisTestSupport.h"
#include "gui/widgets/dashboard/DashboardWidgets.h"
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

constexpr int CANVAS_W = 1272, CANVAS_H = 896;
constexpr int REPAINTS = 20;

// Where the dashboard places its widgets (left, top, right, bottom); an empty rectangle
// hides the widget in that layout. The two trend places belong to the charts.
struct sPlace
{
    int ctrl;
    QRect six, three;
};
QRect LTRB(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }
const sPlace PLACES[] = {
    {CTRL_STATUS_DISPLAY, LTRB(10, 10, 182, 270), LTRB(10, 10, 182, 270)},
    {CTRL_ELECTRONICS, LTRB(192, 10, 632, 270), LTRB(192, 10, 632, 270)},
    {CTRL_PROFILE_INDICATION, LTRB(642, 10, 953, 270), LTRB(642, 10, 953, 270)},
    {CTRL_STATISTICS, LTRB(963, 10, 1262, 270), LTRB(963, 10, 1262, 270)},
    {CTRL_PATH_VELOCITY, LTRB(10, 280, 312, 480), LTRB(10, 280, 312, 480)},
    {CTRL_SWIRL_ANGLE, LTRB(322, 700, 632, 896), QRect()},
    {CTRL_AXIAL_VELOCITIES, LTRB(10, 490, 312, 690), QRect()},
    {CTRL_TANGENTIAL_VELOCITIES, LTRB(322, 490, 632, 690), QRect()},
    {CTRL_TURBULENCE, LTRB(10, 700, 312, 896), LTRB(10, 490, 312, 690)},
    {CTRL_SOS, LTRB(322, 280, 632, 480), LTRB(10, 700, 312, 896)},
};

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
        for (const sPlace& place : PLACES) {
            const QRect r = threePath ? place.three : place.six;
            if (r.isEmpty())
                continue;
            QWidget* w = CreateDashboardWidget(place.ctrl, canvas);
            EXPECT_NE(w, nullptr) << place.ctrl;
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
        CUSM* meter = theApp.AddUsm(sUsmSettings{}, QStringLiteral("USM %1").arg(i + 1), 1000 + i, SERIAL_CONFIRMED, false);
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
        theApp.RemoveUsm(theApp.GetMeters().back());
    theApp.SetSiteName({});

    std::printf("benchmark: one repaint of the dashboard (strip and ten widgets) %.2f ms, "
                "of the site overview with 8 meters %.2f ms\n",
                sixCost, siteCost);
}

} // namespace
