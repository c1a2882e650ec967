#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/raw/RawDataFile.h"
#include "core/ui/images/PngIds.h"
#include "core/util/Xml.h"
#include "FrameTestFixture.h"
#include "support/ExpertPass.h"
#include "support/FirstMeterFrame.h"
#include "support/TestLanguages.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/screens/Screen.h"
#include "gui/mainwindow/screens/ScreenDashboard.h"
#include "gui/mainwindow/screens/ScreenLogs.h"
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "gui/mainwindow/screens/ScreenSite.h"
#include "gui/mainwindow/screens/ScreenValues.h"
#include "gui/tables/lists/ListCustomLists.h"
#include "gui/tables/logbook/LogsView.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/widgets/WindowUtils.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"
#include "gui/widgets/site/WidgetSiteContent.h"
#include "gui/widgets/status/WidgetUsmStatus.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// A screen with a left pane and one control in each pane.
class CTestScreen : public CScreen
{
public:
    explicit CTestScreen(bool leftPane) : CScreen(leftPane) {}
    QWidget* main = new QWidget(this);
    void RecalcLayout() override {}
};

TEST(Screen, ControlsFillTheirPanesByRow)
{
    CTestScreen screen(true);
    screen.resize(1000, 700);
    struct Case
    {
        int row;
        bool besideLeftPane;
        QRect rect;
    };
    const Case cases[] = {
        {0, false, QRect(20, 70, 960, 610)},
        {1, false, QRect(20, 106, 960, 574)},
        {2, true, QRect(220, 132, 760, 548)},
    };
    for (const Case& c : cases) {
        screen.PlaceMainControl(screen.main, c.row, c.besideLeftPane);
        EXPECT_EQ(screen.main->geometry(), c.rect) << c.row;
    }

    // A list view with items shows whole rows: 300 pixels become 286 (13 rows).
    QListWidget list(&screen);
    QWidget filter(&screen);
    screen.resize(1000, 390);
    screen.PlaceLeftPaneList(&list, nullptr, false, 0);
    EXPECT_EQ(list.geometry(), QRect(20, 70, 170, 300));
    list.addItem(QStringLiteral("row"));
    screen.PlaceLeftPaneList(&list, nullptr, false, 0);
    EXPECT_EQ(list.geometry(), QRect(20, 70, 170, 286));
    screen.PlaceLeftPaneList(&list, &filter, true, 0);
    EXPECT_EQ(filter.geometry(), QRect(20, 70, 170, 24));
    EXPECT_EQ(list.geometry(), QRect(20, 104, 170, 198)); // above the button row, 9 rows
}

TEST(Screen, TheSplitterIsDraggedBetweenTwoAnd250AndRestoredAsStored)
{
    CTestScreen screen(true);
    screen.resize(1000, 700);
    screen.show();
    struct Case
    {
        int to;
        int splitter;
    };
    for (const Case c : {Case{1, 2}, Case{400, 250}, Case{120, 120}}) {
        const QPoint grip(screen.GetSplitterPos() + 5, 300);
        QTest::mousePress(&screen, Qt::LeftButton, {}, grip);
        QTest::mouseMove(&screen, QPoint(c.to, 300));
        QTest::mouseRelease(&screen, Qt::LeftButton, {}, QPoint(c.to, 300));
        EXPECT_EQ(screen.GetSplitterPos(), c.splitter) << c.to;
    }
    const XmlNodeOwner element(XmlNewElement("CTestScreen"));
    XmlAddChildInt(element.get(), "splitterpos", 400);
    screen.ReadSettings(element.get());
    EXPECT_EQ(screen.GetSplitterPos(), 400);
}

TEST(Screen, PanesAndButtonsStandWhereTheLookPutsThem)
{
    CScreenCustomLists screen;
    // The lists pane starts as wide as its widest list title needs.
    EXPECT_EQ(screen.GetSplitterPos(), GetValueListPaneWidth() + CScreenValues::LISTS_PANE_MARGIN);
    screen.SetSplitterPos(CScreen::DEFAULT_SPLITTER);
    screen.resize(1000, 700);
    screen.grab();
    // Title line: the first button at (W - 50, 20); pane row: from (S - 40, H - 60) leftwards.
    EXPECT_EQ(screen.IconButtonRect(IDP_RECORD_START), QRect(950, 20, 30, 30));
    EXPECT_EQ(screen.IconButtonRect(IDP_DELETE), QRect(160, 640, 30, 30));
    EXPECT_EQ(screen.IconButtonRect(IDP_ADD), QRect(120, 640, 30, 30));
    EXPECT_TRUE(screen.IconButtonRect(IDP_EDIT).isEmpty());
    EXPECT_EQ(screen.HitTestIconButton(QPoint(165, 645)), IDP_DELETE); // disabled, still hit
    EXPECT_EQ(screen.GetFilterEdit()->geometry(), QRect(20, 70, 170, 24));
}

TEST(Screen, ScreensWriteAndReadTheirOwnSettings)
{
    CScreenUsmValues values;
    values.SetSplitterPos(180);
    values.GetFilterEdit()->setText(QStringLiteral("Druck"));
    const XmlNodeOwner element(XmlNewElement("CScreenUsmValues"));
    values.WriteSettings(element.get());
    int splitter = 0;
    QString filter;
    EXPECT_TRUE(XmlGetChildInt(element.get(), "splitterpos", splitter));
    EXPECT_EQ(splitter, 180);
    EXPECT_TRUE(XmlGetChildText(element.get(), "filter", filter));
    EXPECT_EQ(filter, QStringLiteral("Druck"));
    CScreenUsmValues valuesBack;
    valuesBack.ReadSettings(element.get());
    EXPECT_EQ(valuesBack.GetSplitterPos(), 180);
    EXPECT_EQ(valuesBack.GetFilterEdit()->text(), QStringLiteral("Druck"));

    // The logs view sits in the main panel's first row: its own filter edits are the only
    // filter row. Its settings pass through the screen.
    const XmlNodeOwner day(XmlNewElement("CScreenLogs"));
    XmlAddChildInt(day.get(), "logtype", 6);
    XmlAddChildText(day.get(), "filter_1", u"Anmeldung");
    CScreenLogs logs;
    logs.resize(1000, 700);
    logs.ReadSettings(day.get());
    EXPECT_EQ(logs.GetView()->geometry().top(), 70);
    const XmlNodeOwner written(XmlNewElement("CScreenLogs"));
    logs.WriteSettings(written.get());
    EXPECT_TRUE(XmlGetChildText(written.get(), "filter_1", filter));
    EXPECT_EQ(filter, QStringLiteral("Anmeldung"));
    EXPECT_TRUE(XmlFindChild(written.get(), "filter_4"));
}

using DashboardTest = FrameTest;

TEST_F(DashboardTest, ThreePathMetersGetTheirOwnLayoutAndSmallWindowsScroll)
{
    CScreenDashboard dashboard;
    dashboard.resize(800, 600);
    dashboard.show();
    CUSM* meter = Meter("Nord");
    dashboard.SetMeter(meter);
    EXPECT_EQ(dashboard.GetWidget(CScreenDashboard::Turbulence)->geometry(), QRect(10, 700, 302, 196));
    EXPECT_TRUE(dashboard.HasScrollBar(Qt::Horizontal));
    EXPECT_TRUE(dashboard.HasScrollBar(Qt::Vertical));

    meter->SetPathMask(QStringLiteral("11100000"));
    dashboard.SetMeter(meter);
    EXPECT_EQ(dashboard.GetWidget(CScreenDashboard::Turbulence)->geometry(), QRect(10, 490, 302, 200));
    EXPECT_EQ(dashboard.GetWidget(CScreenDashboard::SpeedOfSound)->geometry(), QRect(10, 700, 302, 196));
    EXPECT_EQ(dashboard.GetWidget(CScreenDashboard::Trend1)->geometry().left(), 322);
    EXPECT_TRUE(dashboard.GetWidget(CScreenDashboard::SwirlAngle)->isHidden());
    EXPECT_TRUE(dashboard.GetWidget(CScreenDashboard::AxialVelocities)->isHidden());

    dashboard.resize(1400, 1000);
    EXPECT_FALSE(dashboard.HasScrollBar(Qt::Horizontal));
    EXPECT_FALSE(dashboard.HasScrollBar(Qt::Vertical));
    meter->SetPathMask(QStringLiteral("11111100"));
}

TEST(Screen, TheRawDataScreenHoldsThePanelsSelectorAndChartInItsPlaces)
{
    CScreenRawData raw;
    raw.resize(1000, 700);
    raw.show();
    EXPECT_EQ(FindCtrl(&raw, CScreenRawData::IDC_CHART), raw.GetChart());
    EXPECT_EQ(FindCtrl(&raw, CScreenRawData::IDC_SELECTOR), raw.GetSelector());
    EXPECT_EQ(raw.GetSelector()->geometry(), QRect(20, 120, CScreenRawData::PANE_WIDTH - 30, 560));
    EXPECT_TRUE(raw.GetChart()->isVisible());
    EXPECT_EQ(raw.GetChart()->geometry().left(), CScreenRawData::PANE_WIDTH + 20);
    raw.grab();
    // Without a meter there is no live data: colours, image and import only.
    EXPECT_FALSE(raw.IconButtonRect(IDP_IMPORT_RAW).isEmpty());
    EXPECT_TRUE(raw.IconButtonRect(IDP_RECORD_START).isEmpty());
}

using SiteScreenTest = FrameTest;

TEST_F(SiteScreenTest, AClickOnAMeterShowsItsDashboardAndARemovedMetersClickIsDropped)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_SITE);
    frame->resize(1200, 700);
    CMainForm* form = frame->GetForm();
    auto* site = static_cast<CScreenSite*>(form->GetScreen(SCREEN_SITE));
    CWidgetSiteContent* content = site->GetContent();
    ASSERT_TRUE(content->isVisible());
    EXPECT_EQ(content->geometry().topLeft(), QPoint(20, 70));
    EXPECT_FALSE(form->GetStatusWidget()->isVisible());

    // The second meter row (the header is row 0).
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(50, 2 * 40 + 20));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form->GetShownScreen(), SCREEN_DASHBOARD);
    EXPECT_EQ(frame->GetSelection(), Meter("Sued"));
    // The status strip shows the selected meter on every other screen.
    EXPECT_TRUE(form->GetStatusWidget()->isVisible());
    EXPECT_EQ(form->GetStatusWidget()->GetMeter(), Meter("Sued"));

    // A meter that leaves the site while its click is on its way is not shown.
    ShowScreen(frame, SCREEN_SITE);
    CUSM* extra = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("Ost"), 0, 0, true);
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(50, 3 * 40 + 20));
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), extra);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form->GetShownScreen(), SCREEN_SITE);
    EXPECT_EQ(frame->GetSelection(), Meter("Sued"));
}

using RawDataTest = FrameTest;

TEST_F(RawDataTest, TheSelectorShowsTheFrameMetersPaths)
{
    CFirstMeterFrame frame;
    frame.resize(1000, 700);
    auto* raw = new CScreenRawData(&frame);
    raw->resize(1000, 700);
    frame.show();
    ASSERT_NE(raw->GetMeter(), nullptr);
    EXPECT_EQ(raw->GetChart()->GetMeter(), raw->GetMeter());
    EXPECT_EQ(raw->GetSelector()->Layout().size(), 6u);
}

TEST_F(RawDataTest, InTheMainWindowTheSelectorAndChartFillTheirPanes)
{
    // Sized before it is shown, as the application opens it.
    auto* frame = new CMainFrame(nullptr, Meter("Nord"), SCREEN_RAWDATA);
    ASSERT_TRUE(frame->CheckMissingValues(nullptr));
    frame->resize(1400, 900);
    frame->show();
    QCoreApplication::processEvents();
    // A picture of the window lays out every child, shown or not, that still waits for its size.
    frame->grab();
    auto* raw = static_cast<CScreenRawData*>(frame->GetForm()->GetScreen(SCREEN_RAWDATA));
    ASSERT_TRUE(raw->isVisible());
    // The pane is as wide as its texts need, at least its narrowest width.
    const int paneWidth = raw->GetSplitterPos();
    EXPECT_GE(paneWidth, CScreenRawData::PANE_WIDTH);
    const QRect pane(20, 120, paneWidth - 30, raw->height() - 140);
    EXPECT_TRUE(raw->GetSelector()->isVisible());
    EXPECT_EQ(raw->GetSelector()->geometry(), pane);
    CWidgetPERawData* chart = raw->GetChart();
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->geometry(), QRect(paneWidth + 20, 70, raw->width() - paneWidth - 40, raw->height() - 90));
    // The plot inside fills the chart and draws its axes.
    EXPECT_TRUE(chart->Chart()->isVisible());
    EXPECT_EQ(chart->Chart()->geometry(), chart->rect());
    EXPECT_GT(chart->Chart()->GetGraphRect().width(), chart->width() / 2);
}

// The raw-data kind and direction on a 1024-pixel screen in every language, switched at
// Monitor: the kind's combo holds the new language's items with its selection kept, each
// control starts after its label, and the pane is wide enough for every item whole.
TEST_F(RawDataTest, TheKindAndDirectionFollowTheLanguageAndShowEveryItemWhole)
{
    auto* frame = Open(nullptr, Meter("Nord"), SCREEN_RAWDATA);
    frame->resize(1024, 768);
    frame->grab();
    auto* raw = static_cast<CScreenRawData*>(frame->GetForm()->GetScreen(SCREEN_RAWDATA));
    CUSM* meter = raw->GetMeter();
    const CScreenRawData::sDefinitions defs = CScreenRawData::LookUpDefinitions(meter);
    ASSERT_TRUE(defs.type && defs.subType);
    CSparkColorCombo* type = raw->GetTypeCombo();
    CSparkColorEdit* subType = raw->GetSubTypeEdit();
    // The combo as the first poll fills it; no meter answers here. Disabled, as at Monitor.
    FillCombo(type, defs.type->GetEnumTexts(meter), 1);
    ASSERT_FALSE(type->isEnabled());
    constexpr int LABEL_LEFT = 26;
    for (const sTestLanguage& language : {TEST_LANGUAGES[0], TEST_LANGUAGES[3], TEST_LANGUAGES[1], TEST_LANGUAGES[4],
                                          TEST_LANGUAGES[2], TEST_LANGUAGES[0]}) {
        SCOPED_TRACE(language.code);
        SelectTestLanguage(language.index);
        QCoreApplication::sendPostedEvents();
        QStringList items;
        for (int i = 0; i < type->count(); ++i)
            items << type->itemText(i);
        EXPECT_EQ(items, defs.type->GetEnumTexts(meter));
        EXPECT_EQ(type->currentIndex(), 1);
        EXPECT_GE(type->x() - LABEL_LEFT, MeasureText(defs.type->GetDisplayText(meter), 0).width());
        EXPECT_GE(subType->x() - LABEL_LEFT, MeasureText(defs.subType->GetDisplayText(meter), 0).width());
        for (const QString& text : defs.type->GetEnumTexts(meter))
            EXPECT_LE(type->WidthForText(text), type->width()) << text.toStdString();
        for (const QString& text : defs.subType->GetEnumTexts(meter))
            EXPECT_LE(subType->WidthForText(text), subType->width()) << text.toStdString();
        EXPECT_LE(type->geometry().right(), raw->GetSplitterPos());
        EXPECT_EQ(raw->GetSelector()->geometry().width(), raw->GetSplitterPos() - 30);
    }
}

// A meter whose catalogue version changes shows the kind and direction of its new version:
// hidden where that version has none, shown again where it has them.
TEST_F(RawDataTest, TheKindAndDirectionFollowTheMetersCatalogueVersion)
{
    auto* frame = Open(nullptr, Meter("Nord"), SCREEN_RAWDATA);
    frame->resize(1024, 768);
    frame->grab();
    auto* raw = static_cast<CScreenRawData*>(frame->GetForm()->GetScreen(SCREEN_RAWDATA));
    CUSM* meter = raw->GetMeter();
    ASSERT_NE(meter->GetUsmWerte(), nullptr);
    ASSERT_TRUE(raw->GetTypeCombo()->isVisibleTo(raw));
    const int shipped = meter->GetVersionNumber();

    // A version of the catalogue without them; the catalogue owns its versions.
    CMatrixCatalogue& catalogue = theApp.GetCatalogue();
    auto* bare = new CUSMWerte(9999, QString());
    for (Cusewert* def : *meter->GetUsmWerte()) {
        if (def->macro != QLatin1String("RawDataTypeSelect") && def->macro != QLatin1String("RawDataSubType"))
            bare->push_back(def);
    }
    catalogue.versions.push_back(bare);
    meter->SetMatrixVersion(9999);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(raw->GetTypeCombo()->isVisibleTo(raw));
    EXPECT_FALSE(raw->GetSubTypeEdit()->isVisibleTo(raw));
    EXPECT_FALSE(CScreenRawData::LookUpDefinitions(meter).type);

    meter->SetMatrixVersion(shipped);
    QCoreApplication::sendPostedEvents();
    catalogue.versions.pop_back();
    delete bare;
    EXPECT_TRUE(raw->GetTypeCombo()->isVisibleTo(raw));
    EXPECT_TRUE(raw->GetSubTypeEdit()->isVisibleTo(raw));
}

// After an import on a 1024-pixel screen, the title's line of the imported file ends before
// the title's buttons, in an ellipsis: no letter stands between or under them, and the file
// name's tooltip ends before them too.
TEST_F(RawDataTest, TheImportedFilesLineEndsBeforeTheTitlesButtons)
{
    auto* frame = new CMainFrame(nullptr, Meter("Nord"), SCREEN_RAWDATA);
    ASSERT_TRUE(frame->CheckMissingValues(nullptr));
    frame->show();
    // The window a 1024-pixel screen gives, once it stands where the user left it.
    frame->resize(1024, 700);
    auto* raw = static_cast<CScreenRawData*>(frame->GetForm()->GetScreen(SCREEN_RAWDATA));
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Verdichterstation Nordstrang Eingang Messstrecke 2 nach dem Umbau.bin"));
    sRawFilePath signal;
    SetRawHeaderInt16(signal.header.data(), RawHeaderField::FifoSize, 1000);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BuildRawDataFile(QStringLiteral("Verdichterstation Nordstrang Messstrecke 2"), {signal}));
    file.close();
    ASSERT_TRUE(raw->GetChart()->LoadRawDataFile(path));
    // A picture of the window lays out every child that still waits for its size.
    frame->grab();
    const QImage image = raw->grab().toImage();
    image.save("/tmp/i84b-raw.png");

    int left = raw->width();
    std::vector<QRect> buttons;
    for (const int id : {IDP_EDIT, IDP_SAVE_IMAGE, IDP_IMPORT_RAW, IDP_EXPORT, IDP_END_IMPORT, IDP_SHOW_HEADER,
                         IDP_RESET_ZOOM, IDP_RECORD_STOP, IDP_RECORD_START}) {
        const QRect button = raw->IconButtonRect(id);
        if (!button.isEmpty()) {
            buttons.push_back(button);
            left = std::min(left, button.left());
        }
    }
    ASSERT_GE(buttons.size(), 2u);
    const QRect name = raw->ToolTips().GetToolRect(1);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.right(), left);
    // The row of the title's text, from the first button on, outside the buttons.
    const int top = buttons.front().top(), bottom = buttons.front().bottom();
    const QRgb background = image.pixel(left - 1, bottom + 3);
    for (int x = left; x < raw->width() - 20; ++x)
        for (int y = top; y <= bottom; ++y) {
            const QPoint at(x, y);
            if (std::none_of(buttons.begin(), buttons.end(), [&at](const QRect& b) { return b.contains(at); })) {
                ASSERT_EQ(image.pixel(at), background) << "a letter at " << x << "," << y;
            }
        }
    delete frame;
}

} // namespace
