/*
 * Checks the lookups behind plots: line-type codes, palette colours, and a plot's answers about
 * its own curves and title. The palette marks are state shared outside any plot, so results depend
 * on when they are cleared or rebuilt. AllocPlotColor takes a free position and marks it, while
 * MarkUsedColors replaces the marks with those of one plot.
 */
#include "PlotsTestSupport.h"
#include "core/tables/plots/PlotLineType.h"
#include "core/tables/plots/PlotPalette.h"

namespace {

TEST(PlotLineType, CodesAndIndexesBothWays)
{
    const int codes[] = {0, 0, 5, 6, 9, 10, 11, 11};
    for (int type = 0; type <= 7; ++type)
        EXPECT_EQ(codes[type], PlotLineTypeCode(type)) << type;
    // The mapping loses information: types 0 and 1 share code 0, and 6 and 7 share code 11, so 0
    // comes back as 1 and 7 as 6. Unknown codes such as 7, -1 and 12 fall back to index 1.
    const std::pair<int, int> indexes[] = {{0, 1}, {5, 2}, {6, 3}, {9, 4}, {10, 5}, {11, 6}, {7, 1}, {-1, 1}, {12, 1}};
    for (const auto& [code, index] : indexes)
        EXPECT_EQ(index, PlotLineTypeIndex(code)) << code;
    EXPECT_EQ(6, PlotLineTypeCount());
}

TEST(PlotPalette, HandsOutEveryPositionOnceThenBlack)
{
    ClearPlotColorMarks();
    EXPECT_EQ(0x00BD84u, AllocPlotColor());
    EXPECT_EQ(0xD2C246u, AllocPlotColor());
    for (int i = 2; i < PLOT_PALETTE_SIZE; ++i)
        EXPECT_EQ(PlotPaletteColor(i), AllocPlotColor()) << i;
    EXPECT_EQ(0x32CC99u, PlotPaletteColor(PLOT_PALETTE_SIZE - 1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0u, AllocPlotColor());
    ClearPlotColorMarks();
    EXPECT_FALSE(IsPlotColorMarked(0));
}

TEST_F(PlotsTest, MarkUsedColorsFlagsTheFirstPositionOfAColourOnly)
{
    sPlotList plot;
    CPlotEntry twice(SELECTED_USM, Def("Cm"));
    twice.colour = 0x007FFF; // at positions 22 and 73
    CPlotEntry outside(SELECTED_USM, Def("C0"));
    outside.colour = 0x123456;
    CPlotEntry all(ALL_USM, Def("C1"));
    all.colour = 0x00BD84; // an all-meters curve takes no colour of its own
    plot.curves = {twice, outside, all};
    // Marks a position beforehand, so the false result for position 0 shows that old marks are
    // dropped.
    AllocPlotColor();
    plot.MarkUsedColors();
    EXPECT_FALSE(IsPlotColorMarked(0));
    EXPECT_TRUE(IsPlotColorMarked(22));
    EXPECT_FALSE(IsPlotColorMarked(73));
    // Uses up the 72 free positions below 73, so the next allocation must land on 73.
    for (int i = 0; i < 73; ++i)
        if (i != 22)
            AllocPlotColor();
    EXPECT_EQ(0x007FFFu, AllocPlotColor()); // position 73
}

TEST_F(PlotsTest, SeveralMetersCountTheWindowsMeterAsOne)
{
    AddMeters(2);
    const CPlotEntry sel(SELECTED_USM, Def("Cm")), all(ALL_USM, Def("Cm"));
    const CPlotEntry a(FIXED_USM, Def("Cm"), m_meters[0]), a2(FIXED_USM, Def("C0"), m_meters[0]),
        b(FIXED_USM, Def("Cm"), m_meters[1]);
    // A selected-meter curve counts as a meter of its own beside a fixed one, two fixed curves on
    // one meter count once, and a single all-meters curve is enough.
    const struct
    {
        std::vector<CPlotEntry> curves;
        bool several;
    } cases[] = {{{}, false},       {{sel, sel}, false}, {{sel, a}, true},  {{a, a2}, false},
                 {{a, b}, true},    {{all}, true},       {{sel}, false}};
    for (const auto& c : cases) {
        sPlotList plot;
        plot.curves = c.curves;
        EXPECT_EQ(c.several, plot.HasSeveralUsms()) << Describe(plot).join(',').toStdString();
    }
}

TEST_F(PlotsTest, TitleByLanguageFallsBackToTheDefaultName)
{
    sPlotList plot;
    plot.title = "Default";
    plot.titleDe = "Deutsch";
    // An empty translation counts as missing, so Russian gets the default name.
    plot.titleRu = "";
    EXPECT_EQ("Deutsch", plot.GetTitle());
    theApp.SetLanguage(LANG_RU);
    EXPECT_EQ("Default", plot.GetTitle());
    theApp.SetLanguage(LANG_EN);
    EXPECT_EQ("Default", plot.GetTitle());
    // The filter is empty on every screen: a definition is listed whatever its values.
    EXPECT_TRUE(plot.IsShownForUsm(nullptr, QString()));
}

} // namespace
