// The content of the "Werte" and "Listen" screens in a window of its own: the buttons and
// title follow the current list, deleting the current list takes the next one, the filter
// waits for a pause in typing, and a running recording keeps the selection unless stopped.
#include "ModbusTestSupport.h"
#include "core/tables/lists/ListsTestSupport.h"
#include "core/ui/images/PngIds.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/tables/lists/ListCustomLists.h"
#include "gui/tables/screens/ValuesScreenContent.h"
#include "gui/ui/widgets/AppMessage.h"
#include "support/MessageBoxCapture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// A screen's stand-in: a window of the application that holds a filter edit and the content.
class CScreenHost : public QWidget
{
public:
    // The content is given the filter, so the filter has to exist first. Members are initialised
    // in the order they are declared, whatever the order written here, so filter must stay
    // declared above content.
    explicit CScreenHost(bool customLists)
        : filter(new QLineEdit(this)), content(new CValuesScreenContent(customLists, this, filter))
    {
        theApp.AddToolWindow(this);
    }
    // Undoes the constructor's registration, so the application does not keep a pointer to a host
    // that was a local variable of a test.
    ~CScreenHost() override { theApp.RemoveToolWindow(this); }

    QLineEdit* filter;
    CValuesScreenContent* content;
};

// Each test writes its list files first and then makes a host, whose content it drives through the
// list, the icon buttons, the filter edit or an application message. The single meter gets its
// version in SetUp(), before any content is built on it.
class ValuesScreenContentTest : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        AddMeters(1);
        m_meters[0]->SetMatrixVersion(150);
    }

    // Gives the first row whose text matches exactly, or -1, which the delete test uses to show
    // that a list is gone.
    static int RowOf(const CValueListHoverList& list, const QString& text)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i) == text)
                return i;
        return -1;
    }
};

TEST_F(ValuesScreenContentTest, ListenButtonsAndTitleFollowTheCurrentList)
{
    Write("deflist.xml", R"(<usrlist><vlist title="Overview"><entry macro="Vwk" usm="SELECTED_USM"/></vlist></usrlist>)");
    Write("usrlist.xml", R"(<usrlist><vlist title="Mine"><entry macro="Cm" usm="SELECTED_USM"/></vlist>
        <vlist title="Spare"><entry macro="Vwk" usm="SELECTED_USM"/></vlist></usrlist>)");
    CScreenHost host(true);
    CValuesScreenContent& content = *host.content;
    CValueListHoverList& list = *content.GetList();

    list.SetCurSel(RowOf(list, "Overview"), true);
    ASSERT_TRUE(content.GetCurrentList());
    EXPECT_EQ(content.GetTitle(), "M1: Overview");
    EXPECT_GT(content.GetGrid()->GetRowsAdded(), 0);
    sValuesScreenButtons buttons = content.GetButtons();
    // "Overview" comes from deflist.xml and can be neither deleted nor edited, whereas "Mine" from
    // usrlist.xml allows both.
    EXPECT_FALSE(buttons.deleteEnabled);
    EXPECT_FALSE(buttons.editShown);
    EXPECT_TRUE(buttons.addEnabled);
    EXPECT_EQ(buttons.defaultIcon, IDP_SET_DEFAULT);
    content.OnIconButton(IDP_SET_DEFAULT);
    // The same button sets and clears the default, and its icon tells which of the two the next
    // click does.
    EXPECT_EQ(content.GetButtons().defaultIcon, IDP_IS_DEFAULT);
    content.OnIconButton(IDP_IS_DEFAULT);
    EXPECT_EQ(content.GetButtons().defaultIcon, IDP_SET_DEFAULT);

    list.SetCurSel(RowOf(list, "Mine"), true);
    // The struct is a copy of the state at the time of the call, so it has to be fetched again
    // after the selection changes.
    buttons = content.GetButtons();
    EXPECT_TRUE(buttons.deleteEnabled);
    EXPECT_TRUE(buttons.editShown && buttons.editEnabled);

    // The deleted list leaves the screen without a current list until the store has
    // changed; then the list's selection is taken.
    CMessageBoxCapture boxes(IDYES);
    content.OnIconButton(IDP_DELETE);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(RowOf(list, "Mine"), -1);
    ASSERT_TRUE(content.GetCurrentList());
    // Does not pin down which list follows, only that there is one and that it is not the deleted
    // one.
    EXPECT_NE(content.GetCurrentList()->title, "Mine");
    EXPECT_EQ(content.GetTitle(), "M1: " + content.GetCurrentList()->GetTitle());
}

TEST_F(ValuesScreenContentTest, FilterWaitsForAPauseInTyping)
{
    CScreenHost host(false);
    CValueListHoverList& list = *host.content->GetList();
    const int all = list.GetItemCount();
    ASSERT_GT(all, 10);
    QElapsedTimer typing;
    // Started before the first keystroke, so the elapsed time is never less than the time since
    // the last one.
    typing.start();
    for (const char* text : {"T", "Te", "Tem"})
        host.filter->setText(QString::fromLatin1(text));
    QCoreApplication::processEvents();
    // On a slow machine the delay may already be over, and then an unfiltered list can no longer
    // be expected. The check is made only while the filter cannot have been applied yet.
    if (typing.elapsed() < CValuesScreenContent::kFilterDelayMs) {
        EXPECT_EQ(list.GetFilter(), "");
    }
    ASSERT_TRUE(WaitUntil([&] { return list.GetFilter() == "Tem"; }, 10000));
    EXPECT_LT(list.GetItemCount(), all);
}

TEST_F(ValuesScreenContentTest, ARecordingKeepsTheSelectionUnlessTheUserStopsIt)
{
    CScreenHost host(false);
    CValuesScreenContent& content = *host.content;
    ASSERT_TRUE(content.GetCurrentList());
    EXPECT_EQ(content.GetTitle(), "M1: A: Durchfluss");
    QTemporaryDir dir;
    ASSERT_TRUE(content.GetGrid()->StartRecordingTo(dir.filePath("r.csv"), 5));
    EXPECT_TRUE(content.GetButtons().recording);
    EXPECT_TRUE(content.GetRecordingText().startsWith("Dauer 0"));

    CMessageBoxCapture boxes(IDNO);
    // A nonzero answer to the query means the selection has to stay. Answering No keeps the
    // recording going, while Yes stops it and lets the selection change.
    EXPECT_NE(SendAppMessage(&host, WM_APP_HOVERLIST_QUERY), 0);
    EXPECT_TRUE(content.GetGrid()->IsRecording());
    boxes.answer = IDYES;
    EXPECT_EQ(SendAppMessage(&host, WM_APP_HOVERLIST_QUERY), 0);
    EXPECT_FALSE(content.GetGrid()->IsRecording());
    // One question per query: the capture is reused with a new answer, so it has counted both.
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(content.GetRecordingText().isEmpty());
}

} // namespace
