// The application's plot definitions: loading with the plot windows, the site's
// definitions, replacing, deleting and adding with their messages, the remembered
// definition and meter removal.
#include "PlotsTestSupport.h"
#include "core/tables/lists/DefinitionChanges.h"

#include <QDir>

namespace {

const QByteArray CURVE = R"(<entry macro="Cm" usm="SELECTED_USM" color="#84bd00" wmin="0" wmax="1" linetype="1"/>)";
const QByteArray DEFPLOT = "<usrplot><plist name=\"Speed\">" + CURVE + "</plist></usrplot>";
const QByteArray USRPLOT = "<usrplot><plist name=\"Mine\">" + CURVE + "</plist></usrplot>";
const QByteArray USRPLOT2 =
    "<usrplot><plist name=\"Mine\">" + CURVE + "</plist><plist name=\"Second\">" + CURVE + "</plist></usrplot>";
const QByteArray SITEPLOT = "<usrplot><plist name=\"Site\">" + CURVE + "</plist></usrplot>";

// The tests work on the program-wide plot list, so the order of site reads, acquires and releases
// decides what it holds.
class PlotListStoreTest : public PlotsTest
{
protected:
    // Joins kind and title in list order, so one comparison checks origin, name and order: 0 is a
    // definition from defplot.xml, 1 the user's, 2 the site's.
    static QStringList Names()
    {
        QStringList out;
        for (const auto& plot : GetPlotLists())
            out << QString::number(plot->kind) + u':' + plot->title;
        return out;
    }

    // Gives a borrowed pointer to the first definition with this title, whatever its kind, or
    // null. The list owns it, so it must not be dereferenced once the definition is replaced or
    // deleted.
    static sPlotList* Find(const QString& name)
    {
        for (const auto& plot : GetPlotLists())
            if (plot->title == name)
                return plot.get();
        return nullptr;
    }

    static std::unique_ptr<sPlotList> NewPlot(int kind, const QString& name)
    {
        auto plot = std::make_unique<sPlotList>();
        plot->kind = kind;
        plot->title = name;
        plot->curves = {CPlotEntry(SELECTED_USM, Def("Cm"))};
        return plot;
    }

    // Wraps the text in a site root, writes it to a file and reads it back through the XML loader.
    // expectComplete is the result ReadSitePlotLists must give. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void ReadSite(const QByteArray& usrplot, bool expectComplete = true)
    {
        Write("site.xml", "<site>" + usrplot + "</site>");
        XmlNodeOwner root(XmlLoadFile(Path("site.xml"), SITE_FILE_XML_LIMITS, nullptr, false));
        ASSERT_TRUE(root);
        EXPECT_EQ(expectComplete, ReadSitePlotLists(XmlFindChild(root.get(), "usrplot"), Path("site.xml")));
    }
};

TEST_F(PlotListStoreTest, FirstWindowLoadsProgramPlotsLastFreesThemButNotTheSites)
{
    Write("defplot.xml", DEFPLOT);
    Write("usrplot.xml", USRPLOT);
    ReadSite(SITEPLOT);
    // The two acquires stand for two plot windows: the first release still leaves all three
    // definitions, the second frees those of the program and the user. Site leads the list because
    // it was read before them.
    EXPECT_TRUE(AcquirePlotLists().isEmpty());
    AcquirePlotLists();
    EXPECT_EQ(Names(), (QStringList{"2:Site", "0:Speed", "1:Mine"}));
    ReleasePlotLists();
    EXPECT_EQ(3, Names().size());
    ReleasePlotLists();
    EXPECT_EQ(Names(), QStringList{"2:Site"});
    // A save of the site file after the last plot window still holds the site's definitions.
    XmlNodeOwner site(BuildSitePlotListsXml());
    EXPECT_TRUE(XmlNodeToString(site.get()).contains("name=\"Site\""));
    // The user's file is not written while its definitions are not loaded.
    QFile::remove(Path("usrplot.xml"));
    SavePlotLists(PLOT_USER);
    EXPECT_FALSE(QFile::exists(Path("usrplot.xml")));
}

TEST_F(PlotListStoreTest, ImportingTheSameSitePlotsAddsNoDuplicates)
{
    ReadSite(SITEPLOT);
    ReadSite(SITEPLOT);
    EXPECT_EQ(Names(), QStringList{"2:Site"});
    // This test adds no meters, so the entry for meter 7 makes the reading incomplete and the
    // result false. The definition is still added, as its other curve is valid.
    ReadSite("<usrplot><plist name=\"Bad\"><entry macro=\"Cm\" usm=\"7\"/>" + CURVE + "</plist></usrplot>", false);
    EXPECT_EQ(Names(), (QStringList{"2:Site", "2:Bad"}));
}

TEST_F(PlotListStoreTest, UsrplotIniIsConvertedOnceWhenUsrplotXmlHoldsNoDefinition)
{
    Write("usrplot.ini", "Old\n Cm 0 1 255\n Unknown 0 1 0\n");
    // No usrplot.xml exists yet, so the acquire reads the old file, keeps Old, reports the unknown
    // macro and writes the XML at once.
    const QString problems = AcquirePlotLists();
    EXPECT_EQ(Names(), QStringList{"1:Old"});
    EXPECT_TRUE(problems.contains("Unknown")) << problems.toStdString();
    EXPECT_TRUE(Read("usrplot.xml").contains("name=\"Old\""));
    EXPECT_TRUE(QFile::exists(Path("usrplot.ini")));
    ReleasePlotLists();
    // Once the XML holds definitions the old file is not read again.
    Write("usrplot.ini", "Other\n Cm 0 1 255\n");
    EXPECT_TRUE(AcquirePlotLists().isEmpty());
    EXPECT_EQ(Names(), QStringList{"1:Old"});
}

TEST_F(PlotListStoreTest, ReplaceDeleteAndAddAnnounceThemselvesAndSave)
{
    Write("defplot.xml", DEFPLOT);
    Write("usrplot.xml", USRPLOT);
    AcquirePlotLists();
    CPlotMessages window;
    sPlotList* mine = Find("Mine");
    auto replacement = NewPlot(PLOT_USER, "Mine 2");
    // The address is taken before the move, which leaves replacement null.
    sPlotList* added = replacement.get();
    ReplacePlotList(mine, std::move(replacement));
    ASSERT_EQ(2u, window.seen.size());
    EXPECT_EQ(WM_APP_PLOT_REPLACED, window.seen[0].message);
    // The old definition is out of the list by now; its pointer serves only as a number to
    // compare.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mine), window.seen[0].wParam);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(added), window.seen[0].lParam);
    EXPECT_EQ(WM_APP_PLOTS_CHANGED, window.seen[1].message);
    EXPECT_EQ(Names(), (QStringList{"0:Speed", "1:Mine 2"}));
    EXPECT_TRUE(Read("usrplot.xml").contains("Mine 2"));

    // Predefined definitions are never replaced or deleted.
    ReplacePlotList(Find("Speed"), nullptr);
    EXPECT_EQ(2u, window.seen.size());

    // A null first argument adds a definition, a null second one deletes.
    ReplacePlotList(nullptr, NewPlot(PLOT_USER, "New"));
    ReplacePlotList(Find("Mine 2"), nullptr);
    EXPECT_EQ(Names(), (QStringList{"0:Speed", "1:New"}));
    EXPECT_FALSE(Read("usrplot.xml").contains("Mine 2"));
    // Each of the three changes sends two messages, so index 4 is the first message of the
    // deletion. Its count of 3 is Speed, Mine 2 and New: the definition to be deleted is still in
    // the list.
    EXPECT_EQ(6u, window.seen.size());
    EXPECT_EQ(3u, window.seen[4].count); // announced before it goes
}

// Another running program saves the user's plot definitions too: a save puts in only this
// program's own change, into the file as the other one left it, where it wrote the whole
// file as this program had loaded it and so lost the other's definition.
TEST_F(PlotListStoreTest, AnotherProgramsDefinitionsStayAndOnlyThisProgramsChangesGoIntoTheFile)
{
    Write("usrplot.xml", USRPLOT);
    AcquirePlotLists();
    // Plays the other program's save: PlotB reaches the file after this program loaded it, so the
    // list in memory does not know it.
    Write("usrplot.xml", "<usrplot><plist name=\"Mine\">" + CURVE + "</plist><plist name=\"PlotB\">" + CURVE
                             + "</plist></usrplot>");
    ASSERT_TRUE(ReplacePlotList(nullptr, NewPlot(PLOT_USER, "PlotA")));
    ASSERT_TRUE(ReplacePlotList(Find("Mine"), nullptr));
    XmlNodeOwner root(XmlLoadFile(Path("usrplot.xml"), DEFINITION_FILE_XML_LIMITS, nullptr, false));
    ASSERT_TRUE(root);
    QStringList names;
    for (const xmlNode* plot = root->children; plot; plot = plot->next) {
        if (plot->type == XML_ELEMENT_NODE)
            names << XmlGetAttr(plot, "name");
    }
    EXPECT_EQ(names, (QStringList{"PlotA", "PlotB"}));
}

TEST_F(PlotListStoreTest, RememberedNameFollowsReplaceAndDelete)
{
    Write("usrplot.xml", USRPLOT);
    AcquirePlotLists();
    EXPECT_EQ(nullptr, FindRememberedPlotList(false));
    EXPECT_EQ(Find("Mine"), FindRememberedPlotList(true));
    // Adding a definition while none is the default makes none the default.
    ReplacePlotList(nullptr, NewPlot(PLOT_USER, "Other"));
    EXPECT_EQ(nullptr, FindRememberedPlotList(false));
    SetRememberedPlotTitle(Find("Mine"));
    EXPECT_EQ("Mine", theApp.Settings().defaultPlot);
    // The settings remember the default by its title, so a replacement must rewrite that title and
    // a deletion must clear it; otherwise it would name a definition that is gone.
    ReplacePlotList(Find("Mine"), NewPlot(PLOT_USER, "Renamed"));
    EXPECT_EQ("Renamed", theApp.Settings().defaultPlot);
    ReplacePlotList(Find("Renamed"), nullptr);
    EXPECT_EQ("", theApp.Settings().defaultPlot);
}

TEST_F(PlotListStoreTest, DamagedUserFileIsKeptAsideAndTheUserToldBeforeAnythingIsSaved)
{
    for (const auto& [how, bytes] : DamagedCopies(USRPLOT2)) {
        SCOPED_TRACE(how);
        Write("usrplot.xml", bytes);
        m_boxes.texts.clear();
        AcquirePlotLists();
        ASSERT_EQ(m_boxes.texts.size(), 1);
        EXPECT_TRUE(m_boxes.texts[0].contains(Path("usrplot.xml.damaged"))) << m_boxes.texts[0].toStdString();
        EXPECT_EQ(Read("usrplot.xml.damaged"), bytes);
        ReplacePlotList(nullptr, NewPlot(PLOT_USER, "New"));
        EXPECT_TRUE(Read("usrplot.xml").contains("New"));
        EXPECT_EQ(Read("usrplot.xml.damaged"), bytes);
        // Freeing the definitions makes the next round's acquire read the file again, and removing
        // the copy keeps the old one from passing for the new.
        ReleasePlotLists();
        QFile::remove(Path("usrplot.xml.damaged"));
    }
}

TEST_F(PlotListStoreTest, RemovingAMeterEmptiesOnlyItsPlotsOfChosenMeters)
{
    AddMeters(2);
    ReadSite(R"(<usrplot>
      <plist name="Both"><entry macro="Cm" usm="0" color="#000000" wmin="0" wmax="1" linetype="1"/>
        <entry macro="Cm" usm="1" color="#000000" wmin="0" wmax="1" linetype="1"/></plist>
      <plist name="First"><entry macro="Cm" usm="0" color="#000000" wmin="0" wmax="1" linetype="1"/></plist>
      <plist name="Sel">)" + CURVE + "</plist></usrplot>");
    CPlotMessages window;
    sPlotList* first = Find("First");
    RemoveUsmFromPlotLists(m_meters[0]);
    // First held a curve of the removed meter only, so it goes whole, with the one message. Both
    // keeps its curve of the second meter, and Sel stays because its curve follows the selected
    // meter instead of naming one.
    EXPECT_EQ(Names(), (QStringList{"2:Both", "2:Sel"}));
    EXPECT_EQ(QStringList{"Cm@M2"}, Describe(*Find("Both")));
    ASSERT_EQ(1u, window.seen.size());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first), window.seen[0].wParam);
}

} // namespace
