// The chart component through its own interface: gaps, shifts, appends, zoom and undo
// while data arrive, the mouse notifications, exact image sizes, printing into a rectangle
// in millimetres, and the legend's lines.
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/chart/ChartTimeTicker.h"
#include "support/TestWait.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

constexpr double NUL = CChartData::DEFAULT_NULL;
constexpr COLORREF BLUE = 0xFF0000;

void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPoint from, QPoint to)
{
    Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

bool IsColour(QRgb pixel, COLORREF colour)
{
    const QColor c(pixel), want = ToQColor(colour);
    return std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
           std::abs(c.blue() - want.blue()) < 40;
}

class ChartTest : public ::testing::Test
{
protected:
    ChartTest() : m_chart(nullptr, 1001)
    {
        m_chart.resize(600, 400);
        m_chart.show();
    }

    // One thick blue curve over x = 0 .. points - 1.
    void OneCurve(int points)
    {
        m_chart.SetCurveCount(1);
        m_chart.SetPointCount(points);
        m_chart.SetCurveStyle(0, {BLUE, CHART_PLOT_LINE, CHART_MARKER_NONE, CHART_LINE_TYPE_CODES[3]});
    }

    void Settle()
    {
        m_chart.EndUpdate();
        QCoreApplication::processEvents();
    }

    CChart m_chart;
};

TEST_F(ChartTest, NullValuesLeaveGapsAndNullXDrawsNothing)
{
    OneCurve(10);
    m_chart.SetXRange({0, 9});
    m_chart.SetYRange(sChartRange{0, 2});
    for (int p = 0; p < 10; ++p)
        m_chart.SetPoint(0, p, p, 1.0);
    m_chart.SetPoint(0, 5, 5, NUL);
    Settle();
    const QImage image = m_chart.RenderImage(m_chart.size());
    const int y = qRound(m_chart.DataToPixel({0, 1}).y());
    auto blueAt = [&](double x) { return IsColour(image.pixel(qRound(m_chart.DataToPixel({x, 1}).x()), y), BLUE); };
    EXPECT_TRUE(blueAt(2));
    EXPECT_TRUE(blueAt(8));
    EXPECT_FALSE(blueAt(4.5));
    EXPECT_FALSE(blueAt(5.5));

    // A point without x is no point at all: the line runs from 4 straight to 6.
    m_chart.SetPoint(0, 5, NUL, 1.0);
    Settle();
    const QImage joined = m_chart.RenderImage(m_chart.size());
    EXPECT_TRUE(IsColour(joined.pixel(qRound(m_chart.DataToPixel({5, 1}).x()), y), BLUE));
}

TEST_F(ChartTest, ShiftDropsTheOldestPointsAndAppendsEmptyOnes)
{
    m_chart.SetCurveCount(2);
    m_chart.SetPointCount(5);
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < 5; ++p)
            m_chart.SetPoint(c, p, p, 10 * c + p);
    m_chart.ShiftLeft(2);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(m_chart.Data().GetY(c, 0), 10 * c + 2);
        EXPECT_EQ(m_chart.Data().GetX(c, 2), 4);
        EXPECT_EQ(m_chart.Data().GetX(c, 3), NUL);
        EXPECT_EQ(m_chart.Data().GetY(c, 4), NUL);
    }
    m_chart.ShiftLeft(99);
    EXPECT_EQ(m_chart.Data().GetY(1, 0), NUL);
    EXPECT_EQ(m_chart.GetPointCount(), 5);
}

TEST_F(ChartTest, AppendsAndRewindsKeepTheAutomaticRangeTrue)
{
    OneCurve(100);
    for (int p = 0; p < 50; ++p)
    {
        m_chart.SetPoint(0, p, p, p < 40 ? 10 + p % 3 : 80);
        m_chart.EndUpdate();
    }
    sChartRange y = m_chart.GetVisibleYRange();
    EXPECT_LE(y.min, 10);
    EXPECT_GE(y.max, 80);
    EXPECT_EQ(m_chart.GetVisibleXRange(), (sChartRange{0, 49}));

    // Emptying the points of the peak (a rewound replay) takes them out again.
    for (int p = 40; p < 50; ++p)
        m_chart.SetPoint(0, p, NUL, NUL);
    m_chart.EndUpdate();
    y = m_chart.GetVisibleYRange();
    EXPECT_LT(y.max, 80);
    EXPECT_GE(y.max, 12);
    EXPECT_EQ(m_chart.GetVisibleXRange(), (sChartRange{0, 39}));
}

TEST_F(ChartTest, BoxZoomHoldsWhileDataArriveUntilUndone)
{
    OneCurve(600);
    m_chart.SetXRange({0, 599});
    for (int p = 0; p < 300; ++p)
        m_chart.SetPoint(0, p, p, std::sin(p / 20.0));
    Settle();
    const sChartRange homeY = m_chart.GetVisibleYRange();

    QSignalSpy started(&m_chart, &CChart::ZoomStarted), finished(&m_chart, &CChart::ZoomFinished);
    const QRect graph = m_chart.GetGraphRect();
    Drag(m_chart.Plot(), graph.topLeft() + QPoint(50, 40), graph.topLeft() + QPoint(250, 150));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    ASSERT_TRUE(m_chart.IsZoomed());
    const sChartRange zoomX = m_chart.GetVisibleXRange(), zoomY = m_chart.GetVisibleYRange();
    EXPECT_GT(zoomX.min, 0);
    EXPECT_LT(zoomX.max, 599);
    EXPECT_LT(zoomY.max, homeY.max);

    // New points, a new range and a larger value: the zoomed view stays.
    for (int p = 300; p < 400; ++p)
        m_chart.SetPoint(0, p, p, p == 399 ? 5.0 : 0.0);
    m_chart.SetXRange({100, 699});
    Settle();
    EXPECT_EQ(m_chart.GetVisibleXRange(), zoomX);
    EXPECT_EQ(m_chart.GetVisibleYRange(), zoomY);

    m_chart.UndoZoom();
    EXPECT_FALSE(m_chart.IsZoomed());
    EXPECT_EQ(m_chart.GetVisibleXRange(), (sChartRange{100, 699}));
    EXPECT_GE(m_chart.GetVisibleYRange().max, 5.0);

    // A click is no zoom; the right button only asks for the owner's menu.
    QSignalSpy right(&m_chart, &CChart::RightClicked);
    const QPoint inside = graph.center();
    Mouse(m_chart.Plot(), QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    Mouse(m_chart.Plot(), QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(m_chart.IsZoomed());
    Mouse(m_chart.Plot(), QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
    Mouse(m_chart.Plot(), QEvent::MouseMove, inside + QPoint(100, 60), Qt::NoButton, Qt::RightButton);
    Mouse(m_chart.Plot(), QEvent::MouseButtonRelease, inside + QPoint(100, 60), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(right.count(), 1);
    EXPECT_FALSE(m_chart.IsZoomed());
}

TEST_F(ChartTest, MouseMovesAndPixelDataMappingAgree)
{
    OneCurve(10);
    m_chart.SetTimeAxis(true, CChart::CLOCK_24_HOUR);
    const double start = 45000.5; // an OLE date, noon
    m_chart.SetXRange({start, start + 600.0 / CChart::SECONDS_PER_DAY});
    m_chart.SetYRange(sChartRange{-5, 5});
    Settle();
    const QPointF pixel = m_chart.DataToPixel({start + 300.0 / CChart::SECONDS_PER_DAY, 2.5});
    EXPECT_TRUE(m_chart.GetGraphRect().contains(pixel.toPoint()));
    const QPointF back = m_chart.PixelToData(pixel);
    EXPECT_NEAR((back.x() - start) * CChart::SECONDS_PER_DAY, 300, 1e-3);
    EXPECT_NEAR(back.y(), 2.5, 1e-9);

    QSignalSpy moved(&m_chart, &CChart::MouseMoved);
    Mouse(m_chart.Plot(), QEvent::MouseMove, pixel.toPoint(), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(m_chart.GetLastMousePos(), pixel.toPoint());
}

TEST_F(ChartTest, AYAxisOfPointsInTimeIsLabelledWithClockTimes)
{
    OneCurve(2);
    // 5 March 2027, 10:00 and 10:20 as wall-clock seconds since 1970.
    const double t0 = 1804240800;
    m_chart.SetPoint(0, 0, 0, t0);
    m_chart.SetPoint(0, 1, 1, t0 + 1200);
    m_chart.SetXRange({0, 1});
    m_chart.SetYRange(sChartRange{t0, t0 + 1200});
    m_chart.SetYAxisFormat(CChart::Y_AXIS_DATE_TIME);
    Settle();
    m_chart.Plot()->replot();
    const QVector<QString> labels = m_chart.Plot()->yAxis->tickVectorLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(labels.contains("10:10")) << labels.join(' ').toStdString();
    m_chart.SetYAxisFormat(CChart::Y_AXIS_NUMBERS);
    m_chart.Plot()->replot();
    EXPECT_FALSE(m_chart.Plot()->yAxis->tickVectorLabels().contains("10:10"));
    m_chart.Reset();
    EXPECT_EQ(CChart::Y_AXIS_NUMBERS, m_chart.GetYAxisFormat());
}

TEST(ChartTimeTicker, LabelsFollowTheStepAndTheClockForm)
{
    EXPECT_EQ(CChartTimeTicker(CChart::CLOCK_24_HOUR).FormatForStep(10), "HH:mm:ss");
    EXPECT_EQ(CChartTimeTicker(CChart::CLOCK_24_HOUR).FormatForStep(600), "HH:mm");
    EXPECT_EQ(CChartTimeTicker(CChart::CLOCK_12_HOUR).FormatForStep(10), "h:mm:ss AP");
    EXPECT_EQ(CChartTimeTicker(CChart::CLOCK_12_HOUR).FormatForStep(86400 * 2), "dd.MM.yy");
    // Steps of the clock: 1 min gives 15 s, 10 min 2 min, 4 h 1 h, at about five ticks.
    EXPECT_EQ(CChartTimeTicker::ClockStep(60, 5), 15);
    EXPECT_EQ(CChartTimeTicker::ClockStep(600, 5), 120);
    EXPECT_EQ(CChartTimeTicker::ClockStep(14400, 5), 3600);
    EXPECT_EQ(CChartTimeTicker::ClockStep(1e9, 5), 28 * 86400);
}

TEST_F(ChartTest, ImagesHaveExactlyTheAskedSizeAndAbsurdSizesAreRefused)
{
    OneCurve(10);
    for (int p = 0; p < 10; ++p)
        m_chart.SetPoint(0, p, p, p % 3);
    Settle();
    QTemporaryDir dir;
    const QString jpg = dir.filePath("c.jpg");
    ASSERT_TRUE(m_chart.ExportJpeg(jpg, {640, 480}));
    EXPECT_EQ(QImage(jpg).size(), QSize(640, 480));
    EXPECT_EQ(m_chart.RenderScaledImage({900, 600}).size(), QSize(900, 600));
    EXPECT_EQ(m_chart.RenderScaledImage({901, 601}).size(), QSize(901, 601));
    EXPECT_EQ(m_chart.RenderImage({1, 1}).size(), QSize(1, 1));
    // The screen layout is back after an image of another size.
    const QRect graph = m_chart.GetGraphRect();
    m_chart.RenderImage({2000, 1500});
    EXPECT_EQ(m_chart.GetGraphRect(), graph);

    for (const QSize bad : {QSize(0, 480), QSize(640, -1), QSize(100000, 100000), QSize(10001, 10), QSize(8000, 8000)})
    {
        EXPECT_FALSE(CChart::IsImageSizeAllowed(bad));
        EXPECT_TRUE(m_chart.RenderImage(bad).isNull());
        EXPECT_FALSE(m_chart.ExportJpeg(dir.filePath("bad.jpg"), bad));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.jpg")));
    EXPECT_TRUE(CChart::IsImageSizeAllowed({CChart::MAX_IMAGE_SIDE, 4000}));
}

TEST_F(ChartTest, PrintingFillsTheRectangleGivenInHundredthsOfMillimetres)
{
    constexpr int DPI = 300;
    constexpr double PX_PER_MM = DPI / 25.4;
    QImage page(qRound(210 * PX_PER_MM), qRound(297 * PX_PER_MM), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(DPI / 0.0254));
    page.setDotsPerMeterY(qRound(DPI / 0.0254));
    page.fill(Qt::white);
    sChartColors colors;
    colors.background = 0xC0C0C0; // so the whole rectangle shows
    m_chart.SetColors(colors);
    OneCurve(10);
    Settle();
    {
        QCPPainter painter(&page);
        m_chart.Print(painter, 20000, 10000, 1000, 2000);
    }
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    EXPECT_NEAR(box.left(), 10 * PX_PER_MM, 1.0);
    EXPECT_NEAR(box.top(), 20 * PX_PER_MM, 1.0);
    EXPECT_NEAR(box.width(), 200 * PX_PER_MM, 1.5);
    EXPECT_NEAR(box.height(), 100 * PX_PER_MM, 1.5);
}

TEST_F(ChartTest, ResetClearsCurvesTextsMarkersAndZoom)
{
    OneCurve(10);
    m_chart.SetCurveLabel(0, "Durchfluss");
    m_chart.SetLegendShown(true);
    m_chart.SetAxisTitles("", "Durchfluss (m3/h)");
    m_chart.SetTitle("Titel");
    m_chart.SetMarkerLine(0, 3, 0, 1, 0xD4D4D4);
    m_chart.SetTableSize(1, 1);
    m_chart.SetTableShown(true);
    Settle();
    EXPECT_TRUE(m_chart.Plot()->legend->visible());
    EXPECT_EQ(m_chart.Plot()->itemCount(), 2); // the table and the marker
    m_chart.Reset();
    EXPECT_EQ(m_chart.GetCurveCount(), 0);
    EXPECT_EQ(m_chart.GetPointCount(), 0);
    EXPECT_EQ(m_chart.GetYAxisTitle(), "");
    EXPECT_FALSE(m_chart.Plot()->legend->visible());
    EXPECT_EQ(m_chart.Plot()->itemCount(), 1);
    EXPECT_FALSE(m_chart.IsZoomed());
}

} // namespace

namespace {

TEST(ChartLegendTest, TheLegendIsLaidOutForTheChartsWidthFromTheFirstShow)
{
    // A chart laid out while its screen is hidden: the plot inside takes its own size only
    // when shown, so the legend must not wait for it (it stacked one entry a line).
    QWidget screen;
    auto* chart = new CChart(&screen, 1001);
    chart->setGeometry(0, 0, 900, 300);
    chart->SetCurveCount(6);
    chart->SetPointCount(2);
    for (int c = 0; c < 6; ++c)
        chart->SetCurveLabel(c, QStringLiteral("Pfad %1").arg(c + 1));
    chart->SetLegendShown(true);
    chart->EndUpdate();
    screen.resize(900, 300);
    screen.show();
    EXPECT_GE(chart->Plot()->legend->wrap(), 6);
    chart->resize(200, 300);
    EXPECT_LT(chart->Plot()->legend->wrap(), 6);
}

TEST(ChartDrawingTest, AChartIsDrawnForItsPaintNotForEachResize)
{
    // A window with charts reaches the screen without drawing them first, and a hidden
    // chart is not drawn at all; positions on it are right from the resize on.
    QWidget screen;
    auto* chart = new CChart(&screen, 1001);
    chart->SetCurveCount(1);
    chart->SetPointCount(2);
    chart->EndUpdate();
    QCoreApplication::processEvents();
    QSignalSpy drawn(chart->Plot(), &QCustomPlot::afterReplot);
    chart->setGeometry(0, 0, 400, 300);
    screen.resize(400, 300);
    chart->resize(600, 400);
    screen.show();
    chart->resize(640, 420);
    EXPECT_EQ(0, drawn.count());
    EXPECT_GT(chart->GetGraphRect().width(), 500);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count() > 0; }, TEST_WAIT_MS));
    chart->Plot()->repaint();
    EXPECT_EQ(1, drawn.count());

    // Drawn for new data after a resize: the paint shows that drawing.
    chart->resize(600, 400);
    chart->EndUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count() == 2; }, TEST_WAIT_MS));
    chart->Plot()->repaint();
    EXPECT_EQ(2, drawn.count());
}

} // namespace

namespace {

// The rows a colour covers in each pixel column of an image: (first, last), or (-1, -1).
std::vector<std::pair<int, int>> ColumnExtents(const QImage& image, COLORREF colour)
{
    std::vector<std::pair<int, int>> extents(static_cast<std::size_t>(image.width()), {-1, -1});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsColour(image.pixel(x, y), colour)) {
                auto& e = extents[static_cast<std::size_t>(x)];
                e.first = e.first < 0 ? y : e.first;
                e.second = y;
            }
    return extents;
}

TEST_F(ChartTest, ADenseCurveLooksAsItsPolylineDrawnPointByPoint)
{
    // Many more points than pixel columns, with a gap: drawn by columns on screen and in
    // images, point by point for vector output; both must cover the same rows per column.
    // (Sharp zigzags differ by their tips: a wide pen's joins cut those off.)
    const int points = 6000;
    OneCurve(points);
    m_chart.SetXRange({0, points - 1.0});
    m_chart.SetYRange(sChartRange{-2, 2});
    for (int p = 0; p < points; ++p)
        m_chart.SetPoint(0, p, p, p >= 2500 && p < 2600 ? NUL : std::sin(p / 150.0) + 0.5 * std::sin(p / 40.0));
    Settle();
    const QImage columns = m_chart.RenderImage(m_chart.size());
    // The reference: every point joined to the next, no sampling at all.
    m_chart.Plot()->graph(0)->setAdaptiveSampling(false);
    QImage pointByPoint(m_chart.size(), QImage::Format_RGB32);
    pointByPoint.fill(Qt::white);
    {
        QCPPainter painter(&pointByPoint);
        painter.setMode(QCPPainter::pmVectorized);
        m_chart.Plot()->toPainter(&painter, m_chart.width(), m_chart.height());
    }
    const auto a = ColumnExtents(columns, BLUE), b = ColumnExtents(pointByPoint, BLUE);
    const QRect graph = m_chart.GetGraphRect();
    int compared = 0, gaps = 0;
    for (int x = graph.left() + 2; x < graph.right() - 2; ++x) {
        const auto& ea = a[static_cast<std::size_t>(x)];
        const auto& eb = b[static_cast<std::size_t>(x)];
        ASSERT_EQ(ea.first < 0, eb.first < 0) << "column " << x;
        if (ea.first < 0) {
            ++gaps;
            continue;
        }
        // Where the line is steep the pen's edge may lie up to three rows off.
        EXPECT_NEAR(ea.first, eb.first, 3) << "column " << x;
        EXPECT_NEAR(ea.second, eb.second, 3) << "column " << x;
        ++compared;
    }
    EXPECT_GT(compared, graph.width() / 2);
    EXPECT_GT(gaps, 2); // the gap shows in both
}

} // namespace
