/*
 * Writes small usrplot.ini files, has ReadPlotListsIni append what they define to a plot array,
 * and compares the plots, the returned count and the problem text. A line without a leading space
 * opens a plot, and the indented lines after it are its curves: macro, minimum, maximum, colour
 * and an optional line code. The count covers only the plots added, so it can be smaller than the
 * array.
 */
#include "PlotsTestSupport.h"
#include "core/tables/plots/PlotListIni.h"

namespace {

TEST_F(PlotsTest, IniCurvesNamesAndPrefixes)
{
    // The literals break after \x03 and \x04 because a hex escape swallows every hex digit behind
    // it: ff, 1a or 0 would otherwise become part of the character.
    Write("usrplot.ini", "Plain\n"
                         " Cm 330 450 255\n"              // four fields: line type 1
                         " C0 1,5 2.5 65280 9\n"           // decimal comma; code 9 is type 4
                         " C1 0 1 0 7\n"                   // an unknown code is type 1
                         " C2 0 1\n"                       // too few fields: ignored
                         "\x02\x03" "ff;Auto\n"
                         " VK0 -40 40 16711680 11  \n"
                         "\x01\x02\x03" "1a;\x04" "0;All prefixes\n"
                         " VK1 0 1 0\n"
                         "Empty\n"
                         "Dot. name\n"
                         " VK2 0 1 0\n");
    PlotListArray plots;
    QString problems;
    // Five titles give four plots: Empty has no curve line and is dropped. The short C2 line is
    // skipped without a report.
    ASSERT_EQ(4, ReadPlotListsIni(Path("usrplot.ini"), plots, &problems));
    EXPECT_TRUE(problems.isEmpty());
    ASSERT_EQ(4u, plots.size());
    EXPECT_EQ("Plain", plots[0]->title);
    EXPECT_FALSE(plots[0]->autoscale);
    EXPECT_EQ(QStringList({"Cm@sel", "C0@sel", "C1@sel"}), Describe(*plots[0]));
    const auto& c = plots[0]->curves;
    EXPECT_EQ(0x0000FFu, c[0].colour);
    EXPECT_EQ(1, c[0].lineType);
    EXPECT_DOUBLE_EQ(1.5, c[1].minimum);
    EXPECT_DOUBLE_EQ(2.5, c[1].maximum);
    EXPECT_EQ(4, c[1].lineType);
    EXPECT_EQ(1, c[2].lineType);
    EXPECT_EQ("Auto", plots[1]->title);
    EXPECT_TRUE(plots[1]->autoscale);
    EXPECT_EQ(6, plots[1]->curves[0].lineType);
    EXPECT_EQ("All prefixes", plots[2]->title);
    EXPECT_TRUE(plots[2]->autoscale);
    // The whole line goes through the decimal-separator fix, the name too (German: ',').
    EXPECT_EQ("Dot, name", plots[3]->title);
    for (const auto& plot : plots) {
        EXPECT_EQ(PLOT_USER, plot->kind);
        EXPECT_EQ(PLOT_SCOPE_SELECTED, plot->scope);
    }
}

TEST_F(PlotsTest, IniUnknownMacrosAreReportedAndDuplicateNamesDropped)
{
    Write("usrplot.ini", "Taken\n C0 0 1 0\nFresh\n Nope 0 1 0\n Cm 0 1 0\n Also 1 2 3 4\nOnly bad\n Gone 0 1 0\n");
    PlotListArray plots;
    // The array already holds Taken, so the file's plot of that name is dropped. Only bad loses
    // its sole curve and is not added either, yet its macro is still reported; that leaves Fresh.
    auto taken = std::make_unique<sPlotList>();
    taken->title = "Taken";
    plots.push_back(std::move(taken));
    QString problems;
    EXPECT_EQ(1, ReadPlotListsIni(Path("usrplot.ini"), plots, &problems));
    ASSERT_EQ(2u, plots.size());
    EXPECT_EQ("Fresh", plots[1]->title);
    EXPECT_EQ(QStringList({"Cm@sel"}), Describe(*plots[1]));
    EXPECT_EQ("Fehler\n"
              "Fresh :Makro  Nope 0 1 0 nicht gefunden\n"
              "Fresh :Makro  Also 1 2 3 4 nicht gefunden\n"
              "Only bad :Makro  Gone 0 1 0 nicht gefunden\n",
              problems);
}

TEST_F(PlotsTest, IniMissingFileGivesNothing)
{
    PlotListArray plots;
    QString problems = "x";
    EXPECT_EQ(0, ReadPlotListsIni(Path("none.ini"), plots, &problems));
    EXPECT_TRUE(plots.empty());
}

} // namespace
