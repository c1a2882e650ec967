// A main frame builds the screen it shows first and every other screen when that is first
// shown. A screen built late looks as one built with the frame that heard every change
// since, and what building the screens did at the frame's creation still happens there.
#include "core/meter/catalogue/Usewert.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/tables/plots/PlotListStore.h"
#include "core/util/UserLevel.h"
#include "FrameTestFixture.h"
#include "core/util/Xml.h"
#include "gui/mainwindow/screens/Screen.h"
#include "gui/mainwindow/screens/ScreenErrors.h"
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "gui/tables/errors/GridErrors.h"
#include "gui/mainwindow/screens/ScreenValues.h"
#include "gui/tables/screens/ValuesScreenContent.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "support/ExpertPass.h"

#include <QImage>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

class DeferredScreensTest : public FrameTest
{
protected:
    void TearDown() override
    {
        FrameTest::TearDown();
        theApp.SetLanguage(LANG_DE);
        Clock::Release();
    }

    static void Select(CMainFrame* frame, CUSM* meter)
    {
        SendAppMessage(frame, WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(meter), 0);
    }
};

TEST_F(DeferredScreensTest, AFrameBuildsTheScreenItShowsAndEachOtherOneWhenFirstShown)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_VALUES);
    CMainForm* form = frame->GetForm();
    for (int screen = 0; screen < SCREEN_COUNT; ++screen)
        EXPECT_EQ(form->IsScreenBuilt(screen), screen == SCREEN_VALUES) << screen;

    ShowScreen(frame, SCREEN_PLOTS);
    EXPECT_TRUE(form->IsScreenBuilt(SCREEN_PLOTS));
    EXPECT_TRUE(form->GetScreen(SCREEN_PLOTS)->isVisible());
    EXPECT_FALSE(form->GetScreen(SCREEN_VALUES)->isVisible());
    EXPECT_FALSE(form->IsScreenBuilt(SCREEN_LOGS));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Plots - Nord - Nordanlage - Quorvalent"));
}

TEST_F(DeferredScreensTest, AScreenFirstShownAfterChangesLooksAsInAFrameOpenedThen)
{
    Clock::SetFixed(QDateTime(QDate(2027, 3, 5), QTime(10, 0, 0)));
    CMainFrame* late = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);

    // Everything a screen follows changes before the frame shows its other screens.
    theApp.SetLanguage(LANG_EN);
    theApp.SetUser(USER_LEVEL_EXPERT, QStringLiteral("Prüfer"));
    theApp.SetSiteName(QStringLiteral("Südanlage"));
    theApp.SetSiteInfo(QStringLiteral("Stadtwerke Süd"), QStringLiteral("Leer"), QStringLiteral("Deutschland"), {});
    theApp.SendMessageToAllFrames(WM_APP_SITE_INFO_CHANGED);
    CUSM* added = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("West"), 0, 0, false);
    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), added, QStringLiteral("Ost"));
    Select(late, Meter("Sued"));

    for (int screen = 0; screen < SCREEN_COUNT; ++screen) {
        if (screen == SCREEN_DASHBOARD)
            continue;
        ShowScreen(late, screen);
        CMainFrame* fresh = Open(Meter("Sued"), Meter("Sued"), screen);
        fresh->resize(late->size());
        const QImage built = fresh->GetForm()->GetScreen(screen)->grab().toImage();
        const QImage later = late->GetForm()->GetScreen(screen)->grab().toImage();
        EXPECT_FALSE(built.isNull()) << screen;
        EXPECT_EQ(built, later) << "screen " << screen;
        EXPECT_EQ(fresh->windowTitle(), late->windowTitle());
        delete fresh;
    }
    // The late screens show the meter chosen and the catalogue's English texts.
    const auto* values = static_cast<CScreenValues*>(late->GetForm()->GetScreen(SCREEN_VALUES));
    EXPECT_EQ(values->GetContent()->GetTitle(), QStringLiteral("Sued: A: Flow"));
    EXPECT_EQ(static_cast<CScreenRawData*>(late->GetForm()->GetScreen(SCREEN_RAWDATA))->GetMeter(), Meter("Sued"));
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), added);
}

TEST_F(DeferredScreensTest, AnUnbuiltScreenTakesItsWindowSettingsWhenBuiltAndWritesThemBackAsRead)
{
    CMainFrame* saved = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    saved->GetForm()->GetScreen(SCREEN_PLOTS)->SetSplitterPos(180);
    static_cast<CScreenValues*>(saved->GetForm()->GetScreen(SCREEN_VALUES))->GetFilterEdit()->setText("Druck");
    const XmlNodeOwner element(XmlNewElement("mainframe"));
    saved->WriteXml(element.get());
    delete saved;

    auto* restored = new CMainFrame(element.get());
    ASSERT_TRUE(restored->CheckMissingValues(element.get()));
    restored->show();
    CMainForm* form = restored->GetForm();
    EXPECT_FALSE(form->IsScreenBuilt(SCREEN_PLOTS));
    EXPECT_FALSE(form->IsScreenBuilt(SCREEN_VALUES));
    const XmlNodeOwner again(XmlNewElement("mainframe"));
    restored->WriteXml(again.get());
    EXPECT_EQ(XmlNodeToString(again.get()), XmlNodeToString(element.get()));
    // Writing them back built nothing.
    EXPECT_FALSE(form->IsScreenBuilt(SCREEN_PLOTS));

    ShowScreen(restored, SCREEN_PLOTS);
    EXPECT_EQ(form->GetScreen(SCREEN_PLOTS)->GetSplitterPos(), 180);
    ShowScreen(restored, SCREEN_VALUES);
    EXPECT_EQ(static_cast<CScreenValues*>(form->GetScreen(SCREEN_VALUES))->GetFilterEdit()->text(), "Druck");
}

TEST_F(DeferredScreensTest, TheErrorsScreenShowsTheErrorsOfNowWhenFirstShown)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    ShowScreen(frame, SCREEN_ERRORS);
    const CGridErrors* grid = static_cast<CScreenErrors*>(frame->GetForm()->GetScreen(SCREEN_ERRORS))->GetGrid();
    // A row for each meter's error, or the one row that says there is none.
    EXPECT_GT(grid->GetRowCount(), grid->GetFixedRowCount());
}

TEST_F(DeferredScreensTest, TheFrameLoadsTheListsAndThePlotsForItsUnbuiltScreensUntilItGoes)
{
    const int lists = GetValueListWindowCount(), plots = GetPlotListWindowCount();
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    EXPECT_EQ(GetValueListWindowCount(), lists + 1);
    EXPECT_EQ(GetPlotListWindowCount(), plots + 1);

    // The screens built later hold the stores themselves.
    ShowScreen(frame, SCREEN_LISTS);
    ShowScreen(frame, SCREEN_PLOTS);
    EXPECT_EQ(GetValueListWindowCount(), lists + 1);
    EXPECT_EQ(GetPlotListWindowCount(), plots + 1);
    delete frame;
    EXPECT_EQ(GetValueListWindowCount(), lists);
    EXPECT_EQ(GetPlotListWindowCount(), plots);
}

TEST_F(DeferredScreensTest, TheMissingValuesQuestionNamesWhatTheUnbuiltRawDataScreenLooksUp)
{
    // The meter's catalogue version without the raw-data type and sub-type, for this frame.
    CUSMWerte* version = Meter("Nord")->GetUsmWerte();
    ASSERT_NE(version, nullptr);
    std::vector<std::pair<std::ptrdiff_t, Cusewert*>> removed;
    for (const char* macro : {"RawDataTypeSelect", "RawDataSubType"}) {
        const auto it = std::find_if(version->begin(), version->end(),
                                     [macro](const Cusewert* d) { return d->macro == QLatin1String(macro); });
        ASSERT_NE(it, version->end()) << macro;
        removed.emplace_back(it - version->begin(), *it);
        version->erase(it);
    }
    m_boxAnswer = IDYES;
    auto* frame = new CMainFrame(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    const bool created = frame->CheckMissingValues(nullptr);
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        version->insert(version->begin() + it->first, it->second);
    EXPECT_TRUE(created);
    EXPECT_FALSE(frame->GetForm()->IsScreenBuilt(SCREEN_RAWDATA));
    ASSERT_EQ(m_boxes.size(), 1);
    const qsizetype type = m_boxes[0].indexOf(QStringLiteral("RawDataTypeSelect"));
    EXPECT_GE(type, 0) << m_boxes[0].toStdString();
    EXPECT_GT(m_boxes[0].indexOf(QStringLiteral("RawDataSubType")), type) << m_boxes[0].toStdString();
}

// The value-group list selects its first entry while the screen is still being laid out,
// in a view smaller than a row: the entry stays whole at the top, not scrolled half away.
TEST_F(DeferredScreensTest, TheValuesScreenOpensWithItsFirstGroupWhole)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_VALUES);
    const auto* list = frame->GetForm()->GetScreen(SCREEN_VALUES)->findChild<CSparkHoverList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    QRect first;
    ASSERT_TRUE(list->GetItemRect(0, &first));
    EXPECT_EQ(first.top(), 0) << list->GetScrollPos(Qt::Vertical);
}

} // namespace
