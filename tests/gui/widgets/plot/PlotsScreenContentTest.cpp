// The content of the "Plots" screen in a window of its own: the buttons and title follow the
// current plot, the chart shows it for the frame's meter, a deleted or replaced plot gives way
// to the pane's next selection, the selection is kept in the window settings, and a zoom
// shows the reset button until it is undone.
#include "core/tables/plots/PlotsTestSupport.h"
#include "core/ui/images/PngIds.h"
#include "gui/tables/plots/ListPlots.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/plot/PlotsScreenContent.h"
#include "gui/widgets/plot/WidgetPEPlot.h"
#include "support/FirstMeterFrame.h"
#include "support/MessageBoxCapture.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <qcustomplot.h>

namespace {

const QByteArray CURVE = R"(<entry macro="Cm" usm="SELECTED_USM" color="#84bd00" wmin="0" wmax="1" linetype="1"/>)";
// Built from CURVE, which has to stay above it: objects of one source file are initialised from
// top to bottom.
const QByteArray TWO_CURVES = CURVE + R"(<entry macro="C0" usm="SELECTED_USM" color="#0000ff" wmin="0" wmax="1" linetype="2"/>)";

// A screen's stand-in: a window of the application that holds the content.
class CScreenHost : public CFirstMeterFrame
{
public:
    // The content is a child of the host and goes with it. The chart gets its place by hand, so
    // the zoom test has a graph of useful size. The host is registered for exactly its own
    // lifetime; the destructor takes it off the list so that theApp keeps no dead window.
    CScreenHost() : content(new CPlotsScreenContent(this))
    {
        resize(900, 500);
        content->GetChart()->setGeometry(200, 0, 700, 500);
        theApp.AddToolWindow(this);
    }
    ~CScreenHost() override { theApp.RemoveToolWindow(this); }

    CPlotsScreenContent* content;
};

class PlotsScreenContentTest : public PlotsTest
{
protected:
    // Both files must exist before a CScreenHost is built. "Speed" is predefined and cannot be
    // deleted, "Mine" and "Spare" belong to the user. "Mine" has two curves, so a switch between
    // plots also shows in the number of curves.
    void SetUp() override
    {
        PlotsTest::SetUp();
        AddMeters(2);
        Write("defplot.xml", "<usrplot><plist name=\"Speed\">" + CURVE + "</plist></usrplot>");
        Write("usrplot.xml", "<usrplot><plist name=\"Mine\">" + TWO_CURVES + "</plist><plist name=\"Spare\">" +
                                 CURVE + "</plist></usrplot>");
    }

    // Rows are found by text, so the tests do not depend on the order of the list; -1 means no
    // such row.
    static int RowOf(const CListPlots& list, const QString& text)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i) == text)
                return i;
        return -1;
    }

    // The store owns the plot. A replacement or deletion ends the pointer's use, so tests look the
    // plot up again by title.
    static sPlotList* Find(const QString& name)
    {
        for (const auto& plot : GetPlotLists())
            if (plot->title == name)
                return plot.get();
        return nullptr;
    }
};

TEST_F(PlotsScreenContentTest, ButtonsTitleAndChartFollowTheCurrentPlot)
{
    CScreenHost host;
    CPlotsScreenContent& content = *host.content;
    CListPlots& list = *content.GetList();
    // Without a default the first plot is shown.
    ASSERT_TRUE(content.GetCurrentPlot());
    EXPECT_EQ(content.GetTitle(), "Speed");
    EXPECT_EQ(content.GetScreenUsm(), m_meters[0]);
    EXPECT_EQ(content.GetChart()->GetCurves().size(), 1u);
    // This is a snapshot. It has to be fetched again after each change of selection, as is done
    // for "Mine" below.
    sPlotsScreenButtons buttons = content.GetButtons();
    EXPECT_FALSE(buttons.deleteEnabled);
    EXPECT_FALSE(buttons.editShown);
    EXPECT_TRUE(buttons.addEnabled);
    EXPECT_FALSE(buttons.zoomed);
    EXPECT_EQ(buttons.defaultIcon, IDP_SET_DEFAULT);
    // The same button sets and clears the default, and its icon id tells which: IDP_SET_DEFAULT
    // while the plot is not the default, IDP_IS_DEFAULT while it is. A click passes the id now
    // shown.
    content.OnIconButton(IDP_SET_DEFAULT);
    EXPECT_EQ(theApp.Settings().defaultPlot, "Speed");
    EXPECT_EQ(content.GetButtons().defaultIcon, IDP_IS_DEFAULT);
    content.OnIconButton(IDP_IS_DEFAULT);
    EXPECT_EQ(content.GetButtons().defaultIcon, IDP_SET_DEFAULT);

    list.SetCurSel(RowOf(list, "Mine"), true);
    EXPECT_EQ(content.GetTitle(), "Mine");
    EXPECT_EQ(content.GetChart()->GetCurves().size(), 2u);
    buttons = content.GetButtons();
    EXPECT_TRUE(buttons.deleteEnabled);
    EXPECT_TRUE(buttons.editShown);

    // A predefined plot cannot be deleted through the button.
    list.SetCurSel(RowOf(list, "Speed"), true);
    // Any question would be answered with yes. That no text was captured shows the deletion was
    // refused before a question was asked.
    CMessageBoxCapture boxes(IDYES);
    content.OnIconButton(IDP_DELETE);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(Find("Speed"));
}

TEST_F(PlotsScreenContentTest, ADeletedOrReplacedPlotGivesWayOnceTheStoreChanged)
{
    CScreenHost host;
    CPlotsScreenContent& content = *host.content;
    CListPlots& list = *content.GetList();
    list.SetCurSel(RowOf(list, "Mine"), true);
    ASSERT_EQ(content.GetTitle(), "Mine");

    // Replaced through the editor: the new definition is shown, with its new colour.
    auto replacement = std::make_unique<sPlotList>(*Find("Mine"));
    replacement->title = "Mine 2";
    replacement->curves[0].colour = 0x123456;
    ReplacePlotList(Find("Mine"), std::move(replacement));
    EXPECT_EQ(content.GetTitle(), "Mine 2");
    // Compared by address: the content must have let go of the old plot and hold the one now in
    // the store.
    EXPECT_EQ(content.GetCurrentPlot(), Find("Mine 2"));
    EXPECT_EQ(content.GetChart()->GetCurves()[0].colour, 0x123456u);

    CMessageBoxCapture boxes(IDYES);
    content.OnIconButton(IDP_DELETE);
    // A user's plot is deleted only after one question, here answered with yes.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_FALSE(Find("Mine 2"));
    ASSERT_TRUE(content.GetCurrentPlot());
    EXPECT_EQ(content.GetTitle(), "Speed");
    // The list row and the title are checked separately, since both must move to the next plot.
    EXPECT_EQ(list.GetItemText(list.GetCurSel()), "Speed");
}

TEST_F(PlotsScreenContentTest, TheSelectedPlotIsKeptInTheWindowSettings)
{
    // The element outlives the first host. The inner block destroys that host, so the second one
    // can learn of "Spare" only from the element.
    XmlNodeOwner element(XmlNewElement("CScreenPlots"));
    {
        CScreenHost host;
        CListPlots& list = *host.content->GetList();
        list.SetCurSel(RowOf(list, "Spare"), true);
        host.content->WriteSettings(element.get());
    }
    CScreenHost host;
    // Before reading, the new host shows the first plot, which proves that the change to "Spare"
    // comes from ReadSettings.
    EXPECT_EQ(host.content->GetTitle(), "Speed");
    host.content->ReadSettings(element.get());
    EXPECT_EQ(host.content->GetTitle(), "Spare");
    EXPECT_EQ(host.content->GetChart()->GetCurves().front().definition, Def("Cm"));
}

TEST_F(PlotsScreenContentTest, AZoomShowsTheResetButtonUntilItIsUndone)
{
    CScreenHost host;
    host.show();
    CPlotsScreenContent& content = *host.content;
    QSignalSpy repaint(&content, &CPlotsScreenContent::repaintNeeded);
    CChart* chart = content.GetChart()->GetChart();
    chart->EndUpdate();
    // The events of showing and resizing are worked off before the graph rectangle is read;
    // otherwise the drag could miss the graph.
    QCoreApplication::processEvents();
    const QRect graph = chart->GetGraphRect();
    QWidget* plot = chart->Plot();
    // sendEvent delivers at once, so the result can be checked without an event loop. The argument
    // button is the one that changed, buttons are those held: a move has none and left, the
    // release has left and none.
    auto mouse = [plot](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(pos), plot->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &e);
    };
    // The drag spans 200 by 110 pixels, and a move to its middle comes before the one to its end.
    const QPoint from = graph.topLeft() + QPoint(50, 40), to = graph.topLeft() + QPoint(250, 150);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(content.GetButtons().zoomed);
    // The number of repaints is left open; one is enough for the reset button to appear.
    EXPECT_GE(repaint.count(), 1);
    content.OnIconButton(IDP_RESET_ZOOM);
    EXPECT_FALSE(content.GetButtons().zoomed);
}

} // namespace
