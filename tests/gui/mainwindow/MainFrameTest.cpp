#include "core/config/vectorparam/VectorParamLibrary.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/platform/AppEvent.h"
#include "core/util/CommLog.h"
#include "FrameTestFixture.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/MyMenu.h"
#include "gui/mainwindow/screens/Screen.h"
#include "gui/mainwindow/WidgetTab.h"
#include "gui/config/vectorparam/DlgVectorParam.h"
#include "gui/tables/statusbits/DlgUsmStatusBits.h"
#include "gui/widgets/status/WidgetUsmStatus.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/ui/widgets/FrameHost.h"
#include "support/ExpertPass.h"
#include "support/PdfTools.h"
#include "support/StandInOpener.h"
#include "support/TestWait.h"
#include "support/TestLanguages.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A window inside a frame that may refuse the frame's closing.
class CCloseVeto : public QWidget
{
public:
    using QWidget::QWidget;
    bool refuse = true;
    int asked = 0;

protected:
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) != WM_APP_QUERY_CLOSE)
            return QWidget::event(e);
        ++asked;
        if (refuse)
            *reinterpret_cast<bool*>(static_cast<CAppEvent*>(e)->lParam()) = false;
        return true;
    }
};

void Select(CMainFrame* frame, CUSM* meter)
{
    SendAppMessage(frame, WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(meter), 0);
}

using MainFrameTest = FrameTest;

TEST_F(MainFrameTest, TitleNamesScreenCurrentMeterSiteAndProgram)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Armaturenbrett - Nord - Nordanlage - Quorvalent"));
    ShowScreen(frame, SCREEN_VALUES);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Werte - Nord - Nordanlage - Quorvalent"));

    // "Alle USMs" on the errors screen keeps the current meter, and the title names it.
    ShowScreen(frame, SCREEN_ERRORS);
    Select(frame, Meter("Sued"));
    Select(frame, nullptr);
    EXPECT_EQ(frame->GetSelection(), nullptr);
    EXPECT_EQ(frame->GetCurrentUsm(), Meter("Sued"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Fehler - Sued - Nordanlage - Quorvalent"));

    theApp.SetSiteName(QString());
    SendAppMessage(frame, WM_APP_SITE_INFO_CHANGED);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Fehler - Sued - Quorvalent"));
}

TEST_F(MainFrameTest, FirstFrameStartsAtTheLastPlacementAndNewWindowCascadesOnTheSameScreen)
{
    CMainFrame* first = Open(Meter("Sued"), Meter("Sued"), SCREEN_DASHBOARD);
    EXPECT_EQ(first->geometry(), QRect(100, 100, 500, 300));
    EXPECT_EQ(first->minimumSize(), QSize(440, 280));
    ShowScreen(first, SCREEN_PLOTS);

    first->OnCommand(CMD_NEW_WINDOW);
    ASSERT_EQ(theApp.GetMainFrames().size(), 2u);
    CMainFrame* second = theApp.GetMainFrames().back();
    EXPECT_EQ(second->geometry(), first->geometry().translated(10, 10));
    EXPECT_EQ(second->GetForm()->GetScreenIndex(), SCREEN_PLOTS);
    EXPECT_EQ(second->GetSelection(), Meter("Sued"));
    EXPECT_EQ(second->GetCurrentUsm(), Meter("Sued"));

    // The icon at the bar's right end does the same, clicked where the user sees it.
    QWidget* icon = second->GetMenu()->GetNewWindowIcon();
    QApplication::processEvents();
    ASSERT_TRUE(icon->isVisible());
    const QRect bar = second->GetMenu()->rect();
    const QRect iconInBar(icon->mapTo(second->GetMenu(), QPoint(0, 0)), icon->size());
    EXPECT_EQ(iconInBar.size(), QSize(CMyMenu::ICON_SIZE, CMyMenu::ICON_SIZE));
    EXPECT_TRUE(bar.contains(iconInBar)) << iconInBar.x() << " in " << bar.width();
    EXPECT_GT(iconInBar.left(), bar.width() / 2);
    QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    ASSERT_EQ(theApp.GetMainFrames().size(), 3u);
    EXPECT_EQ(theApp.GetMainFrames().back()->geometry(), second->geometry().translated(10, 10));
}

TEST_F(MainFrameTest, ADescendantsVetoKeepsTheFrameOpenAndInTheList)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    auto* veto = new CCloseVeto(frame->GetForm()->GetScreen(SCREEN_LOGS));
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(veto->asked, 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(theApp.GetMainFrames().size(), 1u);

    veto->refuse = false;
    const QPointer<CMainFrame> guard(frame);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(theApp.GetMainFrames().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()); // the frame deletes itself
}

TEST_F(MainFrameTest, TheMainWindowRolePassesToTheRemainingFrameWithTheLowestIndex)
{
    CMainFrame* first = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    CMainFrame* second = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    CMainFrame* third = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    EXPECT_EQ(theApp.GetMainFrameWnd(), first);
    first->close();
    EXPECT_EQ(theApp.GetMainFrameWnd(), second);
    second->close();
    EXPECT_EQ(theApp.GetMainFrameWnd(), third);
}

// A rename in the meter settings reaches the title at once, in a frame that shows the meter
// and in one whose "Alle USMs" keeps it as the current meter, without another tab chosen.
TEST_F(MainFrameTest, TheTitleFollowsARenameOfItsMeterAtOnce)
{
    CUSM* west = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("West"), 0, 0, false);
    CMainFrame* shown = Open(west, west, SCREEN_DASHBOARD);
    CMainFrame* all = Open(nullptr, west, SCREEN_ERRORS);
    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), west, QStringLiteral("Ost"));
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Armaturenbrett - Ost - Nordanlage - Quorvalent"));
    EXPECT_EQ(all->windowTitle(), QStringLiteral("Fehler - Ost - Nordanlage - Quorvalent"));
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), west);
}

TEST_F(MainFrameTest, RemovingTheCurrentMeterFallsBackToTheFirstMeter)
{
    const QString name = QStringLiteral("Gone");
    CUSM* gone = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, name, 0, 0, false);
    CMainFrame* selecting = Open(gone, gone, SCREEN_DASHBOARD);
    CMainFrame* all = Open(nullptr, gone, SCREEN_DASHBOARD);
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), gone);
    EXPECT_EQ(selecting->GetCurrentUsm(), Meter("Nord"));
    EXPECT_EQ(selecting->GetSelection(), Meter("Nord"));
    EXPECT_EQ(all->GetCurrentUsm(), Meter("Nord"));
    EXPECT_EQ(all->GetSelection(), nullptr);
    EXPECT_TRUE(all->windowTitle().contains(QStringLiteral(" - Nord - ")));
}

TEST_F(MainFrameTest, AFrameWhoseMeterLeftTheSitePaintsOnlyMetersOfTheSite)
{
    // The frame's own meter, without a selection: the status strip shows the form's meter.
    CUSM* gone = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("Gone"), 0, 0, false);
    CMainFrame* frame = Open(nullptr, gone, SCREEN_DASHBOARD);
    CWidgetUsmStatus* strip = frame->GetForm()->GetStatusWidget();
    ASSERT_EQ(strip->GetMeter(), gone);
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), gone);

    // The form's meter and the strip's are the frame's now, and the strip paints it.
    EXPECT_EQ(frame->GetForm()->GetCurrentUsm(), Meter("Nord"));
    EXPECT_EQ(strip->GetMeter(), Meter("Nord"));
    strip->grab();
    // Another meter takes the place the removed one had; every screen is shown and painted,
    // as a user goes through them after adding a meter.
    CUSM* added = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("Added"), 0, 0, false);
    theApp.SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED);
    for (int screen = 0; screen < SCREEN_COUNT; ++screen) {
        ShowScreen(frame, screen);
        frame->grab();
    }
    EXPECT_EQ(strip->GetMeter(), Meter("Nord"));
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), added);
}

TEST_F(MainFrameTest, MissingCatalogueValuesAreAskedAboutUntilAnsweredYes)
{
    CMatrixCatalogue& catalogue = theApp.GetCatalogue();
    auto frameAsks = [&] {
        catalogue.missing = {QStringLiteral("NeuerWert")};
        const int boxes = m_boxes.size();
        auto* frame = new CMainFrame(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
        const bool shown = frame->CheckMissingValues(nullptr);
        if (!shown)
            delete frame;
        return std::pair{shown, static_cast<int>(m_boxes.size()) - boxes};
    };
    m_boxAnswer = IDNO;
    EXPECT_EQ(frameAsks(), std::pair(false, 1));
    EXPECT_TRUE(m_boxes.last().contains(QStringLiteral("NeuerWert")));
    m_boxAnswer = IDYES;
    EXPECT_EQ(frameAsks(), std::pair(true, 1));
    EXPECT_EQ(frameAsks(), std::pair(true, 0));
    catalogue.missing.clear();
}

TEST_F(MainFrameTest, AFrameClosedDuringTheMissingValuesQuestionIsLeftAloneAndTheQuestionStays)
{
    // A quit signal in the question's loop closes the new frame, which deletes it there.
    CMatrixCatalogue& catalogue = theApp.GetCatalogue();
    catalogue.missing = {QStringLiteral("NeuerWert")};
    int questions = 0;
    const MessageBoxPresenter previous = SetMessageBoxPresenter([&](QObject*, unsigned, const QString&) {
        ++questions;
        for (CMainFrame* frame : theApp.GetMainFrames())
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return IDYES;
    });
    theApp.OpenFrame(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    SetMessageBoxPresenter(previous);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(theApp.GetMainFrames().empty());
    // The Yes reached no frame: the next one asks again.
    catalogue.missing = {QStringLiteral("NeuerWert")};
    m_boxAnswer = IDYES;
    Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    EXPECT_EQ(m_boxes.size(), 1);
    catalogue.missing.clear();
}

TEST_F(MainFrameTest, ARemovedSerialPortIsReportedOncePerMeterByTheMainWindowOnly)
{
    for (CUSM* meter : {Meter("Nord"), Meter("Sued")}) {
        sUsmSettings settings = meter->GetSettings();
        settings.useTcp = false;
        settings.comPort = QStringLiteral("ttyUSB0");
        meter->ApplySettings(settings, false);
    }
    const QStringList present{QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("ttyS0")};
    const QStringList after{QStringLiteral("ttyS0")};
    // The frames' own listings find the same ports.
    CMainFrame::SetPortListSource([present] { return present; });
    CMainFrame* main = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    CMainFrame* other = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    for (CMainFrame* frame : {main, other})
        frame->OnPortsListed(present);
    ClearCommLogAndQueue();

    other->OnPortsListed(after);
    EXPECT_TRUE(m_boxes.isEmpty());
    main->OnPortsListed(after);
    EXPECT_EQ(m_boxes, (QStringList{"Nord ttyUSB0 wurde entfernt", "Sued ttyUSB0 wurde entfernt"}));
    main->OnPortsListed(after); // still gone: no second box
    EXPECT_EQ(m_boxes.size(), 2);
    // The meters' links keep trying to connect on their own threads, and a cleared log takes
    // each one's failed try again, at whatever moment it comes: only the reports count here.
    QStringList reportedFor;
    {
        std::lock_guard lock(CommLogMutex());
        for (const sLog& entry : CommLogEntries()) {
            if (entry.text == QStringLiteral("ttyUSB0 wurde entfernt"))
                reportedFor << entry.source;
        }
    }
    EXPECT_EQ(reportedFor, (QStringList{"Nord", "Sued"}));

    CMainFrame::SetPortListSource({});
    QThreadPool::globalInstance()->waitForDone();
    for (CUSM* meter : {Meter("Nord"), Meter("Sued")})
        meter->ApplySettings(sUsmSettings{}, false);
}

TEST_F(MainFrameTest, TheFrameListsThePortsAwayFromItsThreadAndSeesOneGoWithinTheNextLooks)
{
    sUsmSettings settings = Meter("Nord")->GetSettings();
    settings.useTcp = false;
    settings.comPort = QStringLiteral("ttyUSB0");
    Meter("Nord")->ApplySettings(settings, false);
    struct sPorts
    {
        std::mutex lock;
        QStringList ports{QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0")};
        std::thread::id listedOn;
    };
    const auto shared = std::make_shared<sPorts>();
    CMainFrame::SetPortListSource([shared] {
        std::lock_guard guard(shared->lock);
        shared->listedOn = std::this_thread::get_id();
        return shared->ports;
    });
    const auto listedOn = [shared] {
        std::lock_guard guard(shared->lock);
        return shared->listedOn;
    };
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    QTRY_VERIFY_WITH_TIMEOUT(listedOn() != std::thread::id(), TEST_WAIT_MS);
    EXPECT_NE(listedOn(), std::this_thread::get_id());

    {
        std::lock_guard guard(shared->lock);
        shared->ports.clear();
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes, QStringList{"Nord ttyUSB0 wurde entfernt"}, TEST_WAIT_MS);

    delete frame;
    CMainFrame::SetPortListSource({});
    QThreadPool::globalInstance()->waitForDone();
    Meter("Nord")->ApplySettings(sUsmSettings{}, false);
}

TEST_F(MainFrameTest, MenusFollowTheUserLevelWhenTheyOpen)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    QMenu* settings = frame->GetMenu()->GetMenu(811);
    ASSERT_NE(settings, nullptr);
    auto passwords = [settings]() -> QAction* {
        emit settings->aboutToShow();
        for (QAction* action : settings->actions())
            if (action->data().toInt() == CMD_MANAGE_PASSWORDS)
                return action;
        return nullptr;
    };
    ASSERT_NE(passwords(), nullptr);
    EXPECT_FALSE(passwords()->isEnabled());
    const CMyMenu* bar = frame->GetMenu();
    theApp.SetUser(3, {});
    EXPECT_EQ(frame->GetMenu(), bar); // the same bar, opened again
    EXPECT_TRUE(passwords()->isEnabled());

    // A chosen item runs its command with the frame's current meter.
    passwords()->trigger();
    EXPECT_EQ(m_dialogs, QStringList{"CDlgManagePasswords"});
}

TEST_F(MainFrameTest, ALanguageChangeFromAMenuCommandKeepsTheBarItRunsFrom)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    CMyMenu* bar = frame->GetMenu();
    QMenu* settings = bar->GetMenu(811);
    emit settings->aboutToShow();
    QAction* userSettings = nullptr;
    for (QAction* action : settings->actions())
        if (action->data().toInt() == CMD_USER_SETTINGS)
            userSettings = action;
    ASSERT_NE(userSettings, nullptr);
    onDialog = [](QDialog& dialog) {
        theApp.SendMessageToAllFrames(WM_APP_LANGUAGE_CHANGED);
        dialog.reject();
    };
    userSettings->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->GetMenu(), bar);
    EXPECT_EQ(settings->title(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(m_dialogs, QStringList{"CDlgUserSettings"});
}

TEST_F(MainFrameTest, ReportAndToolCommandsOpenTheirWindows)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    // The parameter report asks for its file, a template run for its template.
    frame->OnCommand(CMD_PARAMETER_REPORT);
    EXPECT_EQ(m_dialogs, QStringList{"CDlgParProt"});
    frame->OnCommand(CMD_CHOOSE_TEMPLATE);
    EXPECT_EQ(m_dialogs, QStringList({"CDlgParProt", "CDlgParProt"}));
    // The status bits open in a window of their own on the frame's meter.
    frame->OnCommand(CMD_STATUS_BITS);
    CDlgUsmStatusBits* viewer = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CDlgUsmStatusBits*>(window))
            viewer = found;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->GetMeter(), Meter("Nord"));
    viewer->close();

    // Below its level a command opens nothing, even when sent, and says why.
    const QStringList dialogs = m_dialogs;
    const int boxes = m_boxes.size();
    frame->OnCommand(CMD_WRITE_PARAMETERS);
    frame->OnCommand(CMD_REPORT_EDITOR);
    EXPECT_EQ(m_dialogs, dialogs);
    EXPECT_EQ(m_boxes.mid(boxes),
              QStringList({"Schreiben in den USM braucht die Benutzerstufe Konfigurator, angemeldet ist Monitor. Nichts "
                           "wurde geschrieben.",
                           "Das braucht die Benutzerstufe Experte, angemeldet ist Monitor. Nichts wurde geändert."}));
}

TEST_F(MainFrameTest, TheDocumentationCommandOpensTheBuiltManualOfTheLanguage)
{
    // The manuals are built beside the program; the test runs beside it too.
    const QString programDir = theApp.GetProgramDir();
    theApp.SetProgramDir(QCoreApplication::applicationDirPath());
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    const struct
    {
        int language;
        const char* file;
        const char* heading;
        const char* title;
    } cases[] = {
        {0, "Doku_de/Quorvalent_de.pdf", "Programmstart", "Quorvalent Benutzerhandbuch"},
        {1, "Doku_en/Quorvalent_en.pdf", "Starting the program", "Quorvalent User Manual"},
        {3, "Doku_en/Quorvalent_en.pdf", "Starting the program", "Quorvalent User Manual"},
    };
    for (const auto& c : cases) {
        theApp.SetLanguage(c.language);
        CUrlCatcher desktop;
        const int boxes = m_boxes.size();
        frame->OnCommand(CMD_DOCUMENTATION);
        const QString expected = QCoreApplication::applicationDirPath() + '/' + QLatin1String(c.file);
        ASSERT_EQ(desktop.urls.size(), 1) << c.language;
        EXPECT_EQ(desktop.urls.front().toLocalFile(), expected);
        EXPECT_EQ(m_boxes.size(), boxes) << m_boxes.join('\n').toStdString();

        // The built manual, as a PDF reader sees it: its title, its chapters and pictures.
        ASSERT_TRUE(QFileInfo::exists(expected)) << expected.toStdString();
        EXPECT_EQ(pdftools::Info(expected, "Title"), QLatin1String(c.title));
        EXPECT_GE(pdftools::Info(expected, "Pages").toInt(), 9);
        EXPECT_TRUE(pdftools::Text(expected).contains(QLatin1String(c.heading))) << c.heading;
        EXPECT_FALSE(pdftools::Images(expected).isEmpty());
    }
    theApp.SetLanguage(0);
    theApp.SetProgramDir(programDir);
}

// On a 1024-pixel screen every screen tab stands whole in the strip, left of the more button
// that holds the logged-in user, or is only a row of the popup behind that button (the
// Spanish and Russian texts are too long for all eight), in every language.
TEST_F(MainFrameTest, OnA1024PixelScreenEveryTabStandsWholeOrInThePopup)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    CWidgetTab* strip = frame->GetForm()->GetTabStrip();
    frame->resize(1024, 700);
    const std::map<std::string, std::vector<int>> inPopup = {{"es", {SCREEN_COUNT - 1}}, {"ru", {SCREEN_COUNT - 1}}};
    for (const sTestLanguage& language : TEST_LANGUAGES) {
        SCOPED_TRACE(language.code);
        SelectTestLanguage(language.index);
        strip->grab(); // lays the strip out in the language's texts
        const int width = strip->width();
        ASSERT_GE(width, 1000);
        const sTabStripLayout& layout = strip->GetLayout();
        const std::vector<int> hidden = ComputeTabOverflow(layout, width).tabs;
        const auto expected = inPopup.find(language.code);
        EXPECT_EQ(hidden, expected == inPopup.end() ? std::vector<int>{} : expected->second);
        const int end = layout.overflow ? layout.moreButton.left() - TAB_SEPARATOR_WIDTH : layout.userLeft;
        const QImage drawn = strip->grab().toImage();
        for (int tab = 0; tab < SCREEN_COUNT; ++tab) {
            const QRect rect = layout.tabs[static_cast<std::size_t>(tab)];
            if (std::find(hidden.begin(), hidden.end(), tab) == hidden.end()) {
                EXPECT_LE(rect.right(), end) << tab;
                continue;
            }
            // A tab of the popup is neither drawn cut in the strip nor hit there: the strip
            // shows the plain band up to the more button.
            EXPECT_EQ(strip->HitTest(QPoint(rect.left() + 5, rect.center().y())), CWidgetTab::HIT_NONE) << tab;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = rect.left(); x < end; ++x)
                    ASSERT_EQ(drawn.pixel(x, y), drawn.pixel(rect.left(), y)) << tab << " at " << x << ", " << y;
            }
        }
    }
    SelectTestLanguage(LANG_DE);
}

// The manual is named as a result is: where the desktop's opener gives up on it ("no method
// available") or the viewer it started fails, a box says where it lies and why, in the
// user's language.
TEST_F(MainFrameTest, AManualNothingOpensSaysWhereItLies)
{
    const QString programDir = theApp.GetProgramDir();
    theApp.SetProgramDir(QCoreApplication::applicationDirPath());
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    const struct
    {
        int language;
        const char* manual;
        int opener;
        const char* where;
        const char* why;
    } cases[] = {
        {LANG_DE, "Doku_de/Quorvalent_de.pdf", 3, "Die Datei liegt unter:",
         "Auf diesem Rechner ist kein Programm eingerichtet, das die Datei öffnet."},
        {LANG_DE, "Doku_de/Quorvalent_de.pdf", 4, "Die Datei liegt unter:",
         "Das Programm, das die Datei öffnen sollte, hat einen Fehler gemeldet."},
        {LANG_PL, "Doku_en/Quorvalent_en.pdf", 3, "Plik znajduje się w:",
         "Na tym komputerze nie ma programu, który mógłby otworzyć ten plik."},
        {LANG_ES, "Doku_en/Quorvalent_en.pdf", 4, "El archivo está en:",
         "El programa que debía abrir el archivo ha notificado un error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", opener " << c.opener);
        SelectTestLanguage(c.language);
        const QString manual = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(c.manual);
        const CStandInOpener opener(c.opener);
        const int boxes = m_boxes.size();
        frame->OnCommand(CMD_DOCUMENTATION);
        ASSERT_TRUE(QTest::qWaitFor(&CStandInOpener::AllEnded, TEST_WAIT_MS));
        EXPECT_EQ(opener.Opened(), QStringList{manual});
        EXPECT_EQ(m_boxes.mid(boxes).join(u'|').toStdString(),
                  (QString::fromUtf8(c.where) + u'\n' + manual + QStringLiteral("\n\n") + QString::fromUtf8(c.why)).toStdString());
    }
    SelectTestLanguage(LANG_DE);
    theApp.SetProgramDir(programDir);
}

} // namespace

TEST_F(MainFrameTest, TheVectorParametrisationOpensAtExpertLevelOnlyWithItsPlugin)
{
    // The window keeps its settings in the settings folder and searches the user-data folder:
    // one of the test's own, there as long as the process.
    static QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settingsDir = theApp.GetSettingsDir();
    theApp.SetSettingsDir(folder.path());
    ASSERT_TRUE(theApp.SetUserDataDir(folder.path()));
    CMainFrame* frame = Open(nullptr, Meter("Sued"), SCREEN_DASHBOARD);
    QMenu* tools = frame->GetMenu()->GetMenu(177);
    ASSERT_NE(tools, nullptr);
    auto item = [tools]() -> QAction* {
        emit tools->aboutToShow();
        for (QAction* action : tools->actions())
            if (action->data().toInt() == CMD_VECTOR_PARAM)
                return action;
        return nullptr;
    };
    theApp.SetUser(3, {});
    EXPECT_EQ(item(), nullptr);

    ASSERT_TRUE(VectorParamLibrary().Load(QStringLiteral(QV_TEST_VECTORPARAM_PLUGIN)));
    QAction* open = item();
    ASSERT_NE(open, nullptr);
    open->trigger();
    CDlgVectorParam* window = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CDlgVectorParam*>(candidate))
            window = found;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetMeter(), Meter("Sued"));
    EXPECT_GT(window->GetSensorTypeCombo()->count(), 1);
    delete window;
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("BodyDataSettings.xml"))));

    // Below Expert the item is gone again.
    theApp.SetUser(2, {});
    EXPECT_EQ(item(), nullptr);
    VectorParamLibrary().Unload();
    theApp.SetSettingsDir(settingsDir);
}
