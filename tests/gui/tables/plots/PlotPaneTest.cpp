// The plot pane over the shared definitions: groups, icons, names of new definitions, the
// current definition through replacements, and the selection kept in the window settings.
#include "PlotsTestSupport.h"
#include "gui/tables/plots/ListPlots.h"

namespace {

// Runs the plot pane over definitions from three files, which SetUp() writes before it builds the
// pane. The tests then select by row number, counting headings and the blank row: 1 to 4 are the
// universal plots and 7 is the site's. A change to the files in SetUp() therefore shifts the
// numbers in the tests. The entry here is the curve that several of those plots share.
const QByteArray CURVE = R"(<entry macro="Cm" usm="SELECTED_USM" color="#84bd00" wmin="0" wmax="1" linetype="1"/>)";

class PlotPaneTest : public PlotsTest
{
protected:
    void SetUp() override
    {
        PlotsTest::SetUp();
        AddMeters(2);
        Write("defplot.xml", "<usrplot><plist name=\"Speed\">" + CURVE +
                                 "</plist><plist name=\"All\"><entry macro=\"Cm\" usm=\"ALL_USM\" color=\"#000000\" "
                                 "wmin=\"0\" wmax=\"1\" linetype=\"1\"/></plist></usrplot>");
        // The second plot also names a value that does not exist; it must still be listed. The two
        // titles make 3 the next free number for NewPlotName().
        Write("usrplot.xml", "<usrplot><plist name=\"Benutzerdefinierter Plot 1\">" + CURVE +
                                 "</plist><plist name=\"Benutzerdefinierter Plot 2\"><entry macro=\"NoSuch\"/>" + CURVE +
                                 "</plist></usrplot>");
        Write("site.xml", "<site><usrplot><plist name=\"Site\"><entry macro=\"VK0\" usm=\"1\" color=\"#000000\" "
                          "wmin=\"0\" wmax=\"1\" linetype=\"1\"/></plist></usrplot></site>");
        XmlNodeOwner root(XmlLoadFile(Path("site.xml"), SITE_FILE_XML_LIMITS, nullptr, false));
        // The site's plots are handed over explicitly, and before Rebuild(), so that the pane
        // lists them.
        ReadSitePlotLists(XmlFindChild(root.get(), "usrplot"), Path("site.xml"));
        m_pane = std::make_unique<CListPlots>();
        m_pane->resize(200, 300);
        m_pane->Rebuild(false);
    }

    void TearDown() override
    {
        // The pane goes before the base class takes down what it was built on.
        m_pane.reset();
        PlotsTest::TearDown();
    }

    QStringList Rows() const
    {
        QStringList out;
        for (int i = 0; i < m_pane->GetItemCount(); ++i)
            out << m_pane->GetItemText(i);
        return out;
    }

    std::unique_ptr<CListPlots> m_pane;
};

TEST_F(PlotPaneTest, UniversalFirstThenTheSitesWithTheFirstSelected)
{
    EXPECT_EQ(Rows(), (QStringList{"Universell", "Speed", "All", "Benutzerdefinierter Plot 1",
                                   "Benutzerdefinierter Plot 2", "", "Anlagenspezifisch", "Site"}));
    EXPECT_EQ(1, m_pane->GetCurSel());
    EXPECT_EQ("Benutzerdefinierter Plot 3", CListPlots::NewPlotName());
    EXPECT_GT(GetPlotListPaneWidth(), 0);
}

TEST_F(PlotPaneTest, RememberedOrFirstAfterTheCurrentIsDeleted)
{
    m_pane->SetCurSel(3, false);
    sPlotList* current = m_pane->GetSelectedList();
    ASSERT_EQ("Benutzerdefinierter Plot 1", current->title);
    // Index 2 counts in the store, where "Site" comes first. "All" is also row 2 in the pane, but
    // only because a heading stands above it.
    SetRememberedPlotTitle(GetPlotLists()[2].get()); // "All"; "Site" is first in the store
    // Registered while the definition is deleted, so that the pane can be told of the change. The
    // pointer current must not be used after that.
    theApp.AddToolWindow(m_pane.get());
    ReplacePlotList(current, nullptr);
    theApp.RemoveToolWindow(m_pane.get());
    EXPECT_EQ(nullptr, m_pane->GetCurrentPlot());
    m_pane->Rebuild(false);
    // The remembered "All" wins over row 1, the first plot.
    EXPECT_EQ(2, m_pane->GetCurSel());
    EXPECT_EQ("All", m_pane->GetSelectedList()->title);
}

TEST_F(PlotPaneTest, SelectedPlotIsKeptInTheWindowSettings)
{
    m_pane->SetCurSel(7, false);
    m_pane->GetSelectedList();
    XmlNodeOwner element(XmlNewElement("screen"));
    m_pane->WriteSettings(element.get());
    QString name;
    ASSERT_TRUE(XmlGetChildText(element.get(), CListPlots::SELECTED_PLOT, name));
    EXPECT_EQ("Site", name);
    // Moves the selection away, so that row 7 below can only come from the settings.
    m_pane->SetCurSel(1, false);
    m_pane->ReadSettings(element.get());
    EXPECT_EQ(7, m_pane->GetCurSel());
    EXPECT_EQ("Site", m_pane->GetCurrentPlot()->title);
}

} // namespace
