#pragma once
// Plot-definition tests: the definitions fixture with the plot store emptied after every test.
#include "core/app/SiteFileLimits.h"
#include "core/tables/plots/PlotListStore.h"
#include "support/DefinitionsTestSupport.h"

using CPlotMessages = TStoreMessages<WM_APP_PLOT_REPLACED, WM_APP_PLOTS_CHANGED, PlotListArray, GetPlotLists>;

class PlotsTest : public DefinitionsTest
{
protected:
    void SetUp() override
    {
        DefinitionsTest::SetUp();
        theApp.Settings().defaultPlot.clear();
    }

    void TearDown() override
    {
        while (GetPlotListWindowCount() > 0)
            ReleasePlotLists();
        ClearSitePlotLists();
        DefinitionsTest::TearDown();
    }

    // Definitions read from a root element written out as text.
    PlotListArray Parse(const QByteArray& xml, int* skipped = nullptr)
    {
        PlotListArray out;
        Write("t.xml", xml);
        XmlNodeOwner root(XmlLoadFile(Path("t.xml"), SITE_FILE_XML_LIMITS, nullptr, false));
        EXPECT_TRUE(root);
        ReadPlotListsXml(root.get(), out, PLOT_USER, skipped);
        return out;
    }

    static QStringList Describe(const sPlotList& plot) { return DefinitionsTest::Describe(plot.curves); }
};
