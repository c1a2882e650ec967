/*
 * Feeds plot definitions through the XML reader as text and checks which entries survive, with
 * what values and what scope, then sends definitions through the writer and back. Entry and Plist
 * build the text, and the fixture's Parse writes it to a file, loads it and returns the
 * definitions read. Entries are resolved against the macros and meters known at that moment, so
 * meters must be added before parsing. A meter is a zero-based index in the file, but Describe
 * shows it one-based: usm "1" is M2.
 */
#include "PlotsTestSupport.h"

namespace {

// Both arguments go in as raw markup without escaping, so they must already be well-formed XML.
// Passing attrs replaces the default name as well, which is why the callers repeat it.
QByteArray Plist(const QByteArray& entries, const QByteArray& attrs = "name=\"P\"")
{
    return "<usrplot><plist " + attrs + ">" + entries + "</plist></usrplot>";
}

// Takes the numbers as text so that malformed values can be written too.
QByteArray Entry(const char* macro, const char* usm, const char* color, const char* wmin, const char* wmax,
                 const char* linetype)
{
    return QByteArray("<entry macro=\"") + macro + "\" usm=\"" + usm + "\" color=\"" + color + "\" wmin=\"" + wmin +
           "\" wmax=\"" + wmax + "\" linetype=\"" + linetype + "\"/>";
}

TEST_F(PlotsTest, EntriesAreKeptOrSkippedByTheirAttributes)
{
    AddMeters(2);
    // Colours are stored with red in the lowest byte, so "#84bd00" becomes 0x00BD84. A bad colour
    // costs only the colour, but a bad limit, line type, macro or meter drops the entry. Limits
    // accept a decimal comma and ignore trailing text, as in "-2.5e-3x", yet need a number at the
    // start. Line types run from 1 to 6. The values in rows that are not kept are placeholders and
    // are not compared.
    const struct
    {
        QByteArray entry;
        bool kept;
        COLORREF colour;
        double minimum, maximum;
        int lineType;
    } cases[] = {
        {Entry("Cm", "SELECTED_USM", "#84bd00", "1.5", "2", "1"), true, 0x00BD84, 1.5, 2, 1},
        {Entry("Cm", "SELECTED_USM", "#84bd00", "1,5", "2,25", "6"), true, 0x00BD84, 1.5, 2.25, 6},
        {Entry("Cm", "SELECTED_USM", "84bd00", "0", "1", "2"), true, 0, 0, 1, 2},     // no '#': black, kept
        {Entry("Cm", "SELECTED_USM", "#zz", "0", "1", "2"), true, 0, 0, 1, 2},
        {Entry("Cm", "SELECTED_USM", "#ff", "0", "1", "2"), true, 0xFF0000, 0, 1, 2}, // bytes as red, green, blue
        {Entry("Cm", "SELECTED_USM", "#000000", "1e+06", "-2.5e-3x", "3"), true, 0, 1e6, -2.5e-3, 3},
        {Entry("Cm", "SELECTED_USM", "#000000", "0", "1", "0"), false, 0, 0, 0, 0},
        {Entry("Cm", "SELECTED_USM", "#000000", "0", "1", "7"), false, 0, 0, 0, 0},
        {Entry("Cm", "SELECTED_USM", "#000000", "0", "1", "x"), false, 0, 0, 0, 0},
        {Entry("Cm", "SELECTED_USM", "#000000", "low", "1", "1"), false, 0, 0, 0, 0},
        {Entry("Cm", "SELECTED_USM", "#000000", "0", "", "1"), false, 0, 0, 0, 0},
        {Entry("Messstelle", "SELECTED_USM", "#000000", "0", "1", "1"), false, 0, 0, 0, 0}, // a text value
        {Entry("NoSuchMacro", "SELECTED_USM", "#000000", "0", "1", "1"), false, 0, 0, 0, 0},
        {Entry("Cm", "2", "#000000", "0", "1", "1"), false, 0, 0, 0, 0}, // no third meter
        {Entry("Cm", "-1", "#000000", "0", "1", "1"), false, 0, 0, 0, 0},
        {Entry("Cm", "sel", "#000000", "0", "1", "1"), false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int skipped = 0;
        const PlotListArray plots = Parse(Plist(c.entry), &skipped);
        // Each text holds one entry, so a refused entry leaves no definition at all. The assertion
        // also protects the access to plots[0] below.
        ASSERT_EQ(c.kept ? 1u : 0u, plots.size()) << c.entry.toStdString();
        EXPECT_EQ(c.kept ? 0 : 1, skipped);
        if (!c.kept)
            continue;
        const CPlotEntry& curve = plots[0]->curves.at(0);
        EXPECT_EQ(c.colour, curve.colour) << c.entry.toStdString();
        EXPECT_DOUBLE_EQ(c.minimum, curve.minimum) << c.entry.toStdString();
        EXPECT_DOUBLE_EQ(c.maximum, curve.maximum) << c.entry.toStdString();
        EXPECT_EQ(c.lineType, curve.lineType);
    }
}

TEST_F(PlotsTest, ScopeComesFromTheMetersOfTheEntries)
{
    AddMeters(2);
    const QByteArray sel = Entry("Cm", "SELECTED_USM", "#000000", "0", "1", "1");
    const QByteArray all = Entry("Cm", "ALL_USM", "#000000", "0", "1", "1");
    const QByteArray fixed = Entry("C0", "1", "#000000", "0", "1", "1");
    const QByteArray allBadLine = Entry("Cm", "ALL_USM", "#000000", "0", "1", "9");
    // The widest meter choice decides the scope, whatever the order: one fixed meter gives CHOSEN,
    // otherwise one ALL_USM gives ALL. The curves themselves stay in file order.
    const struct
    {
        QByteArray entries;
        int scope;
        QStringList curves;
    } cases[] = {
        {sel, PLOT_SCOPE_SELECTED, {"Cm@sel"}},
        {sel + all, PLOT_SCOPE_ALL, {"Cm@sel", "Cm@all"}},
        {all + fixed, PLOT_SCOPE_CHOSEN, {"Cm@all", "C0@M2"}},
        {fixed + all, PLOT_SCOPE_CHOSEN, {"C0@M2", "Cm@all"}},
        // The meter is read before the line type rejects the entry.
        {sel + allBadLine, PLOT_SCOPE_ALL, {"Cm@sel"}},
    };
    for (const auto& c : cases) {
        const PlotListArray plots = Parse(Plist(c.entries));
        ASSERT_EQ(1u, plots.size());
        EXPECT_EQ(c.scope, plots[0]->scope) << c.entries.toStdString();
        EXPECT_EQ(c.curves, Describe(*plots[0]));
    }
}

TEST_F(PlotsTest, AutoscaleOnlyForTheExactTextTrue)
{
    const QByteArray e = Entry("Cm", "SELECTED_USM", "#000000", "0", "1", "1");
    const std::pair<QByteArray, bool> cases[] = {
        {"name=\"P\" autoscale=\"true\"", true}, {"name=\"P\" autoscale=\"TRUE\"", false},
        {"name=\"P\" autoscale=\"1\"", false},   {"name=\"P\"", false}};
    for (const auto& [attrs, on] : cases)
        EXPECT_EQ(on, Parse(Plist(e, attrs)).at(0)->autoscale) << attrs.toStdString();
}

TEST_F(PlotsTest, SavedAndReadAgainKeepsNamesFlagCurvesAndFormats)
{
    AddMeters(2);
    PlotListArray plots;
    auto plot = std::make_unique<sPlotList>();
    plot->kind = PLOT_USER;
    plot->title = "Default";
    plot->titleDe = "Deutsch";
    plot->titleRu = "Русский";
    plot->titlePl = "Polski";
    plot->titleEs = "Español";
    plot->autoscale = true;
    CPlotEntry a(FIXED_USM, Def("Cm"), m_meters[1]);
    a.colour = 0x00BD84;
    a.minimum = 1.5;
    a.maximum = 1e6;
    a.lineType = 4;
    CPlotEntry b(ALL_USM, Def("VK0"));
    // Pure red, because red is the lowest byte; it has to appear in the file as #ff0000.
    b.colour = 0x0000FF;
    b.minimum = -0.25;
    b.maximum = 40;
    b.lineType = 6;
    // The third curve keeps its constructed limits and line type, and it must come back, so those
    // defaults have to pass the reader's checks.
    plot->curves = {a, b, CPlotEntry(SELECTED_USM, Def("C0"))};
    plots.push_back(std::move(plot));
    auto predefined = std::make_unique<sPlotList>();
    // Its kind is not set to PLOT_USER, so the writer's filter has to leave it out.
    predefined->title = "not written";
    predefined->curves = {CPlotEntry(SELECTED_USM, Def("C0"))};
    plots.push_back(std::move(predefined));

    ASSERT_TRUE(XmlSaveFile(Path("usrplot.xml"), BuildPlotListsElement(plots, PLOT_USER)));
    const QByteArray text = Read("usrplot.xml");
    // Compares the whole element, so attribute names, their order and the number format are all
    // fixed here. The maximum 1e6 is written as 1e+06, a form the reader accepts.
    EXPECT_TRUE(text.contains("<entry macro=\"Cm\" usm=\"1\" color=\"#84bd00\" wmin=\"1.5\" wmax=\"1e+06\" "
                              "linetype=\"4\"/>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("usm=\"ALL_USM\" color=\"#ff0000\" wmin=\"-0.25\" wmax=\"40\""));
    EXPECT_TRUE(text.contains("autoscale=\"true\""));
    EXPECT_FALSE(text.contains("not written"));

    const PlotListArray back = Parse(text);
    ASSERT_EQ(1u, back.size()) << text.toStdString();
    const sPlotList& p = *back[0];
    EXPECT_EQ(QStringList({"Default", "Deutsch", "Русский", "Polski", "Español"}),
              QStringList({p.title, p.titleDe, p.titleRu, p.titlePl, p.titleEs}));
    EXPECT_TRUE(p.autoscale);
    // The fixed meter of the first curve outweighs the ALL_USM of the second.
    EXPECT_EQ(PLOT_SCOPE_CHOSEN, p.scope);
    EXPECT_EQ(QStringList({"Cm@M2", "VK0@all", "C0@sel"}), Describe(p));
    EXPECT_EQ(0x00BD84u, p.curves[0].colour);
    EXPECT_DOUBLE_EQ(1e6, p.curves[0].maximum);
    EXPECT_EQ(6, p.curves[1].lineType);
}

TEST_F(PlotsTest, PlistWithoutSurvivingEntryMakesNoDefinition)
{
    // Neither the root's name nor the foreign element between the lists matters. List A loses its
    // only entry, a text value, and disappears. List B loses an entry that has nothing but a macro
    // and keeps the other, so the skipped count adds up over both lists to 2.
    const QByteArray xml = "<anything><plist name=\"A\">" + Entry("Messstelle", "SELECTED_USM", "#0", "0", "1", "1") +
                           "</plist><other/><plist name=\"B\"><entry macro=\"Cm\"/>" +
                           Entry("C0", "SELECTED_USM", "#0", "0", "1", "1") + "</plist></anything>";
    int skipped = 0;
    const PlotListArray plots = Parse(xml, &skipped);
    ASSERT_EQ(1u, plots.size());
    EXPECT_EQ("B", plots[0]->title);
    EXPECT_EQ(2, skipped);
}

} // namespace
