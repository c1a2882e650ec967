/*
 * Drives the plot widget second by second and checks what its chart then holds: scaling, axes,
 * time window, colours, legend and CSV. A test builds an sPlotList, fills the value and unit maps,
 * calls LoadPlot and then Tick. A point's index is the number of seconds since the window start,
 * so Tick(T0() + 1) fills point 1. Where the application has to tell the plot of a change to its
 * meters, the plot is registered as a tool window around that call.
 */
#include "PlotTestSupport.h"
#include "core/platform/AppEvent.h"
#include "core/tables/plots/PlotPalette.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/chart/ChartTimeTicker.h"
#include "support/ExpertPass.h"

#include <QFile>

namespace {

TEST_F(PlotWidgetTest, DifferentUnitsSwitchToPerCentOfEachCurvesRange)
{
    sPlotList plot;
    // The values lie in the middle of their ranges: (400 - 300) / 200 and (20 + 20) / 80 are both
    // 50 %.
    plot.curves = {Curve("Cm", 0x0000FF, 300, 500), Curve("TempC", 0x00FF00, -20, 60)};
    m_plot->units = {{"Cm", "m/s"}, {"TempC", "°C"}};
    m_plot->values = {{"Cm", 400}, {"TempC", 20}};
    m_plot->LoadPlot(m_meters[0], &plot);
    m_plot->Tick(T0() + 1);
    CChart* chart = m_plot->GetChart();
    EXPECT_TRUE(m_plot->IsPercentMode());
    EXPECT_EQ("Prozent", chart->GetYAxisTitle());
    EXPECT_EQ((sChartRange{0, 100}), chart->GetVisibleYRange());
    EXPECT_DOUBLE_EQ(50.0, chart->Data().GetY(0, 1));
    EXPECT_DOUBLE_EQ(50.0, chart->Data().GetY(1, 1));
    // The first argument is the point, the second the curve. The value as read stays available
    // although the chart holds 50.
    EXPECT_DOUBLE_EQ(400.0, m_plot->GetPointValue(1, 0, true));
    // The table follows the newest time: value, range and unit per curve.
    EXPECT_EQ("400.00", chart->GetTableCell(0, 2));
    EXPECT_EQ("300.00 - 500.00", chart->GetTableCell(0, 3));
    EXPECT_EQ("m/s", chart->GetTableCell(0, 4));
    EXPECT_EQ("-20.00 - 60.00", chart->GetTableCell(1, 3));
    // Both units the same again: back to values in the common unit.
    m_plot->units["TempC"] = "m/s";
    // The unit is read again on each tick, so the mode changes without a new LoadPlot. Point 1 was
    // stored as 50 % and must read 400 again: the points already drawn are converted too.
    m_plot->Tick(T0() + 2);
    EXPECT_FALSE(m_plot->IsPercentMode());
    EXPECT_EQ("m/s", chart->GetYAxisTitle());
    EXPECT_DOUBLE_EQ(400.0, chart->Data().GetY(0, 1));
    EXPECT_DOUBLE_EQ(20.0, chart->Data().GetY(1, 2));
}

TEST_F(PlotWidgetTest, CurvesThatAreAllPointsInTimeGetADateAndTimeAxis)
{
    sPlotList plot;
    plot.autoscale = true;
    plot.curves = {Curve("Uhrzeit", 0x0000FF), Curve("Uhrzeit", 0x00FF00, 0, 1, ALL_USM)};
    m_plot->units = {{"Uhrzeit", ""}};
    // "Cm" has a value from the start, but no curve uses it until the second half of the test.
    m_plot->values = {{"Uhrzeit", static_cast<double>(T0())}, {"Cm", 400}};
    m_plot->LoadPlot(m_meters[0], &plot);
    m_plot->Tick(T0() + 1);
    EXPECT_EQ(CChart::Y_AXIS_DATE_TIME, m_plot->GetChart()->GetYAxisFormat());
    // One curve of another type: plain numbers again.
    plot.curves.push_back(Curve("Cm", 0xFF0000));
    // The empty unit matches that of "Uhrzeit". Left at the default "m/s", the curves would differ
    // in unit and the axis could change for that reason.
    m_plot->units["Cm"] = "";
    m_plot->LoadPlot(m_meters[0], &plot);
    m_plot->Tick(T0() + 2);
    EXPECT_EQ(CChart::Y_AXIS_NUMBERS, m_plot->GetChart()->GetYAxisFormat());
}

TEST_F(PlotWidgetTest, AutoscaleStartsAtTheValueAndWidensWithTheData)
{
    sPlotList plot;
    plot.autoscale = true;
    plot.curves = {Curve("Cm", 0x0000FF), Curve("C0", 0x00FF00)};
    m_plot->values = {{"Cm", 0}, {"C0", 0}};
    m_plot->LoadPlot(m_meters[0], &plot);
    m_plot->Tick(T0() + 1);
    // A range from 0 to 0 would have no height, so it opens to 0.05 on each side.
    EXPECT_EQ((sChartRange{-0.05, 0.05}), m_plot->GetChart()->GetVisibleYRange());
    m_plot->values["C0"] = 100;
    m_plot->Tick(T0() + 2);
    // The range must keep a margin beyond both extremes, 0 from the first tick and 100 from the
    // second.
    const sChartRange y = m_plot->GetChart()->GetVisibleYRange();
    EXPECT_LT(y.min, 0);
    EXPECT_GT(y.max, 100);
    // Autoscale writes its limits back into the curves, so the axis and the curves share the same
    // minimum.
    EXPECT_EQ(y.min, m_plot->GetCurves()[1].minimum);
}

TEST_F(PlotWidgetTest, AfterTenMinutesTheWindowMovesOnByTwo)
{
    sPlotList plot;
    plot.curves = {Curve("Cm", 0x0000FF, 300, 500)};
    m_plot->LoadPlot(m_meters[0], &plot);
    // Fills points 1 to 599 and stops one second before the window has to move. The values run
    // from 300 to 499 and repeat, so point 121 holds 421.
    for (int s = 1; s < CWidgetPEPlot::WINDOW_SECONDS; ++s) {
        m_plot->values["Cm"] = 300 + s % 200;
        m_plot->Tick(T0() + s);
    }
    const CChartData& data = m_plot->GetChart()->Data();
    EXPECT_DOUBLE_EQ(300 + 121, data.GetY(0, 121));
    m_plot->values["Cm"] = 333;
    // Second 600 no longer fits. The start moves on by 120 seconds, the new value lands at 600 -
    // 120 = 480, and old point 121 becomes point 1.
    m_plot->Tick(T0() + CWidgetPEPlot::WINDOW_SECONDS);
    EXPECT_EQ(T0() + CWidgetPEPlot::STEP_SECONDS, m_plot->GetWindowStart());
    EXPECT_EQ(480, m_plot->GetCurrentPoint());
    EXPECT_DOUBLE_EQ(333, data.GetY(0, 480));
    EXPECT_DOUBLE_EQ(300 + 121, data.GetY(0, 1)); // the oldest 120 points dropped
    EXPECT_TRUE(data.IsNull(data.GetY(0, 481)));
    // A clock that jumps by an hour starts a new window.
    m_plot->Tick(T0() + 3600 + 30);
    EXPECT_EQ(T0() + 3600, m_plot->GetWindowStart());
    EXPECT_EQ(30, m_plot->GetCurrentPoint());
    EXPECT_TRUE(data.IsNull(data.GetY(0, 1)));
}

TEST_F(PlotWidgetTest, AllMetersGiveOneCurveEachInNewPaletteColours)
{
    sPlotList plot;
    // One entry for ALL_USM becomes three curves, making four in total. Its own colour is not
    // used; the curves take palette entries 1 to 3, while the first entry keeps its colour.
    plot.curves = {Curve("C0", 0x00BD84), Curve("VolumenStrom", 0, 0, 1, ALL_USM)};
    // Loaded for the second meter, to tell the two kinds apart: curve 0 follows the selected
    // meter, the others go through the site in order.
    m_plot->LoadPlot(m_meters[1], &plot);
    const auto& curves = m_plot->GetCurves();
    ASSERT_EQ(4u, curves.size());
    EXPECT_EQ(m_meters[1], curves[0].meter);
    EXPECT_EQ(0x00BD84u, curves[0].colour);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_meters[static_cast<std::size_t>(i)], curves[static_cast<std::size_t>(i) + 1].meter);
        EXPECT_EQ(PlotPaletteColor(i + 1), curves[static_cast<std::size_t>(i) + 1].colour);
    }
    EXPECT_EQ("M3", m_plot->GetChart()->GetTableCell(3, 0));
    // A meter that leaves the site takes its curves along before it is gone.
    theApp.AddToolWindow(m_plot.get());
    // Removing one meter empties the whole curve list, including the curves of meters that stay.
    // From here m_meters[2] must not be used.
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), m_meters[2]);
    theApp.RemoveToolWindow(m_plot.get());
    EXPECT_TRUE(m_plot->GetCurves().empty());
}

TEST_F(PlotWidgetTest, ReloadingTheSameCurvesKeepsTheData)
{
    sPlotList plot;
    plot.curves = {Curve("Cm", 0x0000FF, 300, 500)};
    m_plot->values["Cm"] = 401;
    m_plot->LoadPlot(m_meters[0], &plot);
    m_plot->Tick(T0() + 1);
    // Colour and line type do not make a curve another one; meter and quantity stay the same, so
    // the reload takes the new look and keeps point 1.
    plot.curves[0].colour = 0x00FF00;
    plot.curves[0].lineType = 5;
    m_plot->LoadPlot(m_meters[0], &plot);
    EXPECT_EQ(0x00FF00u, m_plot->GetCurves()[0].colour);
    EXPECT_DOUBLE_EQ(401, m_plot->GetChart()->Data().GetY(0, 1));
    // Another meter is another curve: the data go.
    m_plot->LoadPlot(m_meters[1], &plot);
    EXPECT_TRUE(m_plot->GetChart()->Data().IsNull(m_plot->GetChart()->Data().GetY(0, 1)));
    // No plot is a valid argument and leaves the chart without curves.
    m_plot->LoadPlot(m_meters[1], nullptr);
    EXPECT_TRUE(m_plot->GetCurves().empty());
}

TEST_F(PlotWidgetTest, ALegendFollowsARenameAndKeepsTheHistory)
{
    sPlotList plot;
    plot.curves = {Curve("Cm", 0x0000FF, 300, 500)};
    m_plot->values["Cm"] = 401;
    m_plot->LoadPlot(m_meters[0], &plot);
    m_plot->Tick(T0() + 1);
    ASSERT_EQ("M1", m_plot->GetChart()->GetTableCell(0, 0));
    // Renamed in the meter settings while the plot is shown.
    theApp.AddToolWindow(m_plot.get());
    // The rename goes through theApp, so the registered plot hears of it and changes its legend
    // without a reload or a tick.
    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), m_meters[0], QStringLiteral("Nord"));
    theApp.RemoveToolWindow(m_plot.get());
    EXPECT_EQ("Nord", m_plot->GetChart()->GetTableCell(0, 0));
    EXPECT_DOUBLE_EQ(401, m_plot->GetChart()->Data().GetY(0, 1));
    // Renamed while the plot was not shown: chosen again, it takes the name, and the history stays.
    m_meters[0]->SetName(QStringLiteral("Süd"));
    m_plot->LoadPlot(m_meters[0], &plot);
    EXPECT_EQ("Süd", m_plot->GetChart()->GetTableCell(0, 0));
    EXPECT_DOUBLE_EQ(401, m_plot->GetChart()->Data().GetY(0, 1));
}

// A plot shown while the language changes writes its times as the new language does: the
// Polish plot kept the English "2:24 PM" while the dashboard's trend read "14:24".
TEST_F(PlotWidgetTest, TheTimeAxisFollowsALanguageChange)
{
    sPlotList plot;
    plot.curves = {Curve("Cm", 0x0000FF, 300, 500)};
    m_plot->LoadPlot(m_meters[0], &plot);
    // With another ticker the cast gives null and the result is an empty string, so the check
    // fails instead of crashing. A step of 60 seconds asks for the form with hours and minutes.
    const auto timeForm = [this] {
        const auto ticker = m_plot->GetChart()->Plot()->xAxis->ticker().dynamicCast<CChartTimeTicker>();
        return ticker ? ticker->FormatForStep(60) : QString();
    };
    ASSERT_EQ(AppCore()->GetClockType(), CChart::CLOCK_24_HOUR);
    // As a language of the 12-hour clock left it.
    m_plot->GetChart()->SetTimeAxis(true, CChart::CLOCK_12_HOUR);
    ASSERT_EQ(timeForm(), "h:mm AP");
    // The language itself stays as it is, and so does the 24-hour clock of the core. The event
    // alone must make the plot ask for the clock type again and drop the 12-hour form set by hand.
    CAppEvent changed(WM_APP_LANGUAGE_CHANGED);
    QCoreApplication::sendEvent(m_plot.get(), &changed);
    EXPECT_EQ(timeForm(), "HH:mm");
}

TEST_F(PlotWidgetTest, CsvHasBomCrLfTheSeparatorOptionAndNullForGaps)
{
    sPlotList plot;
    // The second curve is tied to the third meter, so it stays with "M3" although the plot is
    // loaded for "M1".
    plot.curves = {Curve("Cm", 0x0000FF, 300, 500), Curve("C0", 0x00FF00, 300, 500, FIXED_USM)};
    plot.curves[1].meter = m_meters[2];
    m_plot->LoadPlot(m_meters[0], &plot);
    const QString path = Path("plot.csv");
    // An unreadable file gives an empty array, which then fails the comparison.
    auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Written before the first tick, the file has just its header: meter names, quantities and
    // units, one line each after the byte order mark.
    ASSERT_TRUE(m_plot->WriteCsv(path));
    const QByteArray header = "\xEF\xBB\xBF"
                              "Zeit;M1;M3\r\n"
                              ";" + m_plot->GetCurves()[0].definition->GetDisplayText(m_meters[0]).toUtf8() + ";" +
                              m_plot->GetCurves()[1].definition->GetDisplayText(m_meters[2]).toUtf8() +
                              "\r\n;m/s;m/s\r\n";
    EXPECT_EQ(header, read());

    m_plot->values = {{"Cm", 345.5}};
    // "C0" has no value yet, so only its column is null in this row.
    m_plot->Tick(T0() + 1);
    m_plot->values["C0"] = 350;
    // Second 2 is left out on purpose: a point that was never ticked gives a row of nulls, its
    // time included. Rows start at the first filled point and end at the newest.
    m_plot->Tick(T0() + 3);
    theApp.Settings().csvTrennzeichen = true;
    ASSERT_TRUE(m_plot->WriteCsv(path));
    QByteArray tabbed = header;
    tabbed.replace(';', '\t');
    EXPECT_EQ(tabbed + "2027-03-05 10:00:01\t345.50\tnull\r\n"
                       "null\tnull\tnull\r\n"
                       "2027-03-05 10:00:03\t345.50\t350.00\r\n",
              read());
    // The folder does not exist, so the file cannot be opened. WriteCsv reports this in its result
    // and in one message box.
    EXPECT_FALSE(m_plot->WriteCsv(Path("missing/plot.csv")));
    ASSERT_EQ(1, m_boxes.texts.size());
    // Only the start is compared, because the reason in the brackets follows.
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Die Datei " + Path("missing/plot.csv") + " konnte nicht gespeichert werden ("))
        << m_boxes.texts[0].toStdString();
}

} // namespace

namespace {

TEST_F(PlotWidgetTest, ALegendValueOffItsCurvesRangeStaysAndIsMarked)
{
    // A new plot's curves get 0..1 without autoscale; the live values lie far above.
    sPlotList plot;
    plot.curves = {Curve("Cm", 0x0000FF, 0, 1), Curve("C0", 0x00FF00, 0, 1)};
    // Both curves share the default unit, so the plot shows plain values. 340 lies above 1 and
    // gets the mark behind the number; 0.5 lies inside and gets none.
    m_plot->values = {{"Cm", 340}, {"C0", 0.5}};
    m_plot->LoadPlot(m_meters[0], &plot);
    m_plot->Tick(T0() + 1);
    CChart* chart = m_plot->GetChart();
    EXPECT_EQ(QString("340.00 ") + OFF_SCALE_ABOVE, chart->GetTableCell(0, 2));
    EXPECT_EQ("0.50", chart->GetTableCell(1, 2));
    // -3 lies below the minimum of 0. The mark changes its direction on the next tick, and the
    // number is still written in full.
    m_plot->values["Cm"] = -3;
    m_plot->Tick(T0() + 2);
    EXPECT_EQ(QString("-3.00 ") + OFF_SCALE_BELOW, chart->GetTableCell(0, 2));
}

} // namespace
