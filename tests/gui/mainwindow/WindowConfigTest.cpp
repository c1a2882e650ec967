/*
 * Checks that the windows of a running program can be saved to an XML file and brought back from
 * it, and that damaged, foreign or extreme files do no more than they should. Most tests write a
 * small configuration into a temporary folder, restore it and then look at the frames, the status
 * bit windows and the message boxes collected in m_boxes. There are two ways in:
 * theApp.RestoreWindowConfig adds frames to those already open, while the menu command asks for a
 * file and replaces them. For the menu way, ChooseFile has to come before OnCommand, because the
 * file dialog is answered while the command runs.
 */
#include "core/util/Monitor.h"
#include "core/util/Xml.h"
#include "FrameTestFixture.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/WindowConfigFile.h"
#include "gui/mainwindow/screens/ScreenValues.h"
#include "gui/tables/statusbits/DlgUsmStatusBits.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "support/SmallDisk.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Adds to FrameTest a folder for configuration files and an answer for the file dialogs.
// GoogleTest builds a new object for each test, so files, titles and the chosen path do not carry
// over from one test to the next.
class WindowConfigTest : public FrameTest
{
protected:
    // A fatal failure in here keeps the test body from running, so no test works with a folder
    // that could not be made.
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    // Returns the full path, ready to be restored or chosen. An existing file of the same name is
    // overwritten, which lets loops reuse one name. The file is closed when the local QFile goes
    // out of scope, so the text is on disk before the caller reads it.
    QString Write(const QByteArray& text, const QString& name = QStringLiteral("w.tvk"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // File dialogs answered with this path.
    void ChooseFile(const QString& path)
    {
        // The path is captured by value because the dialog opens long after ChooseFile has
        // returned. The answer stays in place for later dialogs until the next ChooseFile replaces
        // it.
        onDialog = [this, path](QDialog& dialog) {
            // As a person would after confirming that an existing file is replaced.
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
                // Only file dialogs leave a title, so m_titles also tells how many of them were
                // shown.
                m_titles << files->windowTitle();
                files->selectFile(path);
            }
            // done() ends the dialog directly and bypasses accept(), where a dialog may hold
            // checks or questions of its own that nobody would answer here.
            dialog.done(QDialog::Accepted);
        };
    }

    // Reads from a tree that the caller owns: the XmlNodeOwner has to outlive the element passed
    // in, while the returned text is independent of it.
    static QString ChildText(const xmlNode* element, const char* name)
    {
        QString text;
        XmlGetChildText(element, name, text);
        return text;
    }

    // Removed with its contents when the fixture object is destroyed.
    QTemporaryDir m_dir;
    QStringList m_titles;
};

// A full round trip. The two frames differ on purpose: one has a meter selected, the other has
// only a current meter and no selection, and both states have to survive the file.
TEST_F(WindowConfigTest, TwoFramesComeBackWithTheirScreensSelectionsAndSettings)
{
    CMainFrame* plots = Open(Meter("Sued"), Meter("Sued"), SCREEN_PLOTS);
    plots->setGeometry(100, 120, 600, 400);
    plots->GetForm()->GetScreen(SCREEN_PLOTS)->SetSplitterPos(180);
    CMainFrame* values = Open(nullptr, Meter("Nord"), SCREEN_VALUES);
    static_cast<CScreenValues*>(values->GetForm()->GetScreen(SCREEN_VALUES))->GetFilterEdit()->setText("Druck");
    const QString path = m_dir.filePath(QStringLiteral("two.tvk"));
    ASSERT_TRUE(theApp.SaveWindowConfig(path));

    // The file is read here without the program's restore code, so that a mistake made alike in
    // saving and restoring would still show.
    const XmlNodeOwner root(XmlLoadFile(path, WINDOW_CONFIG_XML_LIMITS, nullptr, false));
    ASSERT_TRUE(root);
    EXPECT_EQ(XmlGetAttr(root.get(), "version"), QStringLiteral("1"));
    const xmlNode* first = XmlFindChild(root.get(), "mainframe");
    ASSERT_TRUE(first);
    QStringList children;
    for (const xmlNode* child = first->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            children << QString::fromUtf8(reinterpret_cast<const char*>(child->name));
    }
    // The comparison covers the order as well as the names, and a frame writes an element for each
    // of its screens, not just the one in front. A new field or screen in the file has to be
    // entered here too.
    EXPECT_EQ(children, (QStringList{"left", "top", "right", "bottom", "show", "usm", "usmall", "tab", "CScreenSite",
                                     "CScreenDashboard", "CScreenUsmValues", "CScreenCustomLists", "CScreenPlots",
                                     "CScreenRawData", "CScreenLogs", "CScreenErrors"}));
    // The right edge is stored as left plus width, 100 + 600 = 700, which is one more than
    // QRect::right() gives for the same frame.
    EXPECT_EQ(ChildText(first, "right"), QStringLiteral("700"));
    EXPECT_EQ(ChildText(first, "usmall"), QStringLiteral("Sued"));
    // The tab is stored as an index from 0 in the order of the screens above: site 0, dashboard 1,
    // values 2, lists 3, plots 4.
    EXPECT_EQ(ChildText(first, "tab"), QStringLiteral("4"));

    // Restoring beside the one frame still open gives three.
    delete plots;
    // The values frame is still open and keeps index 0, so the restored frames follow at 1 and 2
    // in the order of the file.
    theApp.RestoreWindowConfig(nullptr, path);
    const std::vector<CMainFrame*> frames = theApp.GetMainFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1]->GetSelection(), Meter("Sued"));
    EXPECT_EQ(frames[1]->GetForm()->GetScreenIndex(), SCREEN_PLOTS);
    EXPECT_EQ(frames[1]->GetForm()->GetScreen(SCREEN_PLOTS)->GetSplitterPos(), 180);
    EXPECT_EQ(frames[1]->geometry(), QRect(100, 120, 600, 400));
    EXPECT_TRUE(frames[1]->isVisible());
    EXPECT_EQ(frames[2]->GetSelection(), nullptr);
    EXPECT_EQ(frames[2]->GetCurrentUsm(), Meter("Nord"));
    EXPECT_EQ(frames[2]->GetForm()->GetScreenIndex(), SCREEN_VALUES);
    const auto* restored = static_cast<CScreenValues*>(frames[2]->GetForm()->GetScreen(SCREEN_VALUES));
    EXPECT_EQ(restored->GetFilterEdit()->text(), QStringLiteral("Druck"));
    EXPECT_EQ(frames[2]->windowTitle(), QStringLiteral("Werte - Nord - Nordanlage - Quorvalent"));
    EXPECT_TRUE(m_boxes.isEmpty());
}

// Each text holds one intact mainframe beside its fault, so a reader that opened windows before
// judging the whole file would be caught. The faults are an unclosed element, a version other than
// 1, a missing version, one that is not a number, and a different root element.
TEST_F(WindowConfigTest, DamagedOrForeignFilesAreReportedAndOpenNothing)
{
    const QByteArray frame = "<mainframe><usm>Nord</usm></mainframe>";
    const QByteArray files[] = {
        "<winconf version=\"1\">" + frame + "<mainframe></winconf>",
        "<winconf version=\"2\">" + frame + "</winconf>",
        "<winconf>" + frame + "</winconf>",
        "<winconf version=\"x\">" + frame + "</winconf>",
        "<site version=\"1\">" + frame + "</site>",
    };
    for (const QByteArray& text : files) {
        // Counted anew for each file, so that every file has to give exactly one box.
        const int boxes = m_boxes.size();
        theApp.RestoreWindowConfig(nullptr, Write(text));
        EXPECT_TRUE(theApp.GetMainFrames().empty()) << text.constData();
        EXPECT_EQ(m_boxes.size(), boxes + 1) << text.constData();
    }
    theApp.RestoreWindowConfig(nullptr, m_dir.filePath(QStringLiteral("none.tvk")));
    // Five faulty files and one that does not exist.
    EXPECT_EQ(m_boxes.size(), 6);
}

// What the reader does not know must not stop it: the second mainframe comes after all the unknown
// parts and still has to open.
TEST_F(WindowConfigTest, UnknownElementsAreSkippedAndUnknownNamesFallBack)
{
    theApp.RestoreWindowConfig(nullptr, Write("<winconf version=\"1\"><newerkind/><!-- note -->"
                                              "<dlgkennkorr left=\"1\"/>"
                                              "<mainframe><usm>Gone</usm><usmall>Gone</usmall><tab>x</tab>"
                                              "<CScreenUnknown/></mainframe>"
                                              "<mainframe><usm>Sued</usm><tab>12</tab></mainframe>"
                                              "</winconf>"));
    const std::vector<CMainFrame*> frames = theApp.GetMainFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->GetCurrentUsm(), Meter("Nord"));
    EXPECT_EQ(frames[0]->GetSelection(), nullptr);
    // The tab "x" is no number, so the start screen from the settings is used. The 12 below is a
    // number but lies beyond the last index 7, and leads to the dashboard instead.
    EXPECT_EQ(frames[0]->GetForm()->GetScreenIndex(), theApp.Settings().startScreen);
    EXPECT_EQ(frames[1]->GetCurrentUsm(), Meter("Sued"));
    EXPECT_EQ(frames[1]->GetForm()->GetScreenIndex(), SCREEN_DASHBOARD); // a screen that does not exist
    EXPECT_TRUE(m_boxes.isEmpty()); // the curve correction is restored for Experts only
}

// Two windows are asked for, but the site has no meter West, so only the one for Nord may open.
// Its unreadable top edge does not keep it from opening.
TEST_F(WindowConfigTest, StatusBitWindowsComeBackForMetersOfTheSite)
{
    theApp.RestoreWindowConfig(nullptr, Write("<winconf version=\"1\">"
                                              "<dlgusmstatusbits><usm>Nord</usm><macro>PathStat0</macro>"
                                              "<left>40</left><top>x</top></dlgusmstatusbits>"
                                              "<dlgusmstatusbits><usm>West</usm><macro>PathStat0</macro></dlgusmstatusbits>"
                                              "</winconf>"));
    std::vector<CDlgUsmStatusBits*> viewers;
    // The list of top-level widgets includes hidden windows, hence the test for visibility.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<CDlgUsmStatusBits*>(window); viewer && viewer->isVisible())
            viewers.push_back(viewer);
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers.front()->GetMeter(), Meter("Nord"));

    // Saved again as the list holds it: its meter and place.
    const QString path = m_dir.filePath(QStringLiteral("again.tvk"));
    ASSERT_TRUE(theApp.SaveWindowConfig(path));
    const XmlNodeOwner root(XmlLoadFile(path, WINDOW_CONFIG_XML_LIMITS, nullptr, false));
    ASSERT_TRUE(root);
    const xmlNode* saved = XmlFindChild(root.get(), "dlgusmstatusbits");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(ChildText(saved, "usm"), QStringLiteral("Nord"));
    // Compared with where the window really is and not with the 40 from the file, since the window
    // may have been placed elsewhere.
    EXPECT_EQ(ChildText(saved, "left"), QString::number(viewers.front()->normalGeometry().left()));
    // Closed so that it is not found by other tests that search the top-level widgets for visible
    // viewers.
    viewers.front()->close();
}

TEST_F(WindowConfigTest, FramesOpenMaximisedOrNormalAndOnTheScreen)
{
    // The second frame lies far off any usual screen. Its size, 90500 - 90000 = 500 by 90400 -
    // 90000 = 400, has to be kept while its position is moved.
    theApp.RestoreWindowConfig(nullptr, Write("<winconf version=\"1\">"
                                              "<mainframe><show>3</show></mainframe>"
                                              "<mainframe><show>2</show><left>90000</left><top>90000</top>"
                                              "<right>90500</right><bottom>90400</bottom></mainframe>"
                                              "</winconf>"));
    const std::vector<CMainFrame*> frames = theApp.GetMainFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0]->isMaximized());
    EXPECT_FALSE(frames[1]->isMinimized()); // a minimised frame comes back normal
    EXPECT_EQ(frames[1]->geometry().size(), QSize(500, 400));
    EXPECT_FALSE(IsRectOffScreen(frames[1]->geometry()));
}

TEST_F(WindowConfigTest, SavingFromTheMenuReplacesTheFileWhole)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_LOGS);
    // The old content is long and is not XML, so any remainder of it behind the new text would
    // make the load below fail.
    const QString path = Write(QByteArray(100000, 'x'), QStringLiteral("old.tvk"));
    ChooseFile(path);
    frame->OnCommand(CMD_SAVE_WINDOW_CONFIG);
    EXPECT_EQ(m_titles, QStringList{".tvk File auswählen"});
    const XmlNodeOwner root(XmlLoadFile(path, WINDOW_CONFIG_XML_LIMITS, nullptr, false));
    ASSERT_TRUE(root);
    EXPECT_EQ(ChildText(XmlFindChild(root.get(), "mainframe"), "tab"), QStringLiteral("6"));
    EXPECT_TRUE(m_boxes.isEmpty());
}

// A window configuration that cannot be saved is said so with the reason, as every save
// says it, where the box said only that it could not be saved.
TEST_F(WindowConfigTest, AConfigurationThatCannotBeSavedIsSaidSoWithTheReason)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_LOGS);
    const QString path = disk.Path(QStringLiteral("w.tvk"));
    ChooseFile(path);
    // Filled only once the frame is open and freed right after the command, so that the save alone
    // meets the full disk.
    disk.Fill();
    frame->OnCommand(CMD_SAVE_WINDOW_CONFIG);
    disk.Free();
    EXPECT_EQ(m_boxes, QStringList{FullDiskSaveMessage(path)});
    // No partly written file may stay behind under the chosen name.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(WindowConfigTest, RestoringFromTheMenuReplacesTheWindowsOnlyWithAGoodFile)
{
    CMainFrame* first = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    CMainFrame* second = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    ChooseFile(Write("<winconf version=\"1\"><mainframe>", QStringLiteral("damaged.tvk")));
    first->OnCommand(CMD_RESTORE_WINDOW_CONFIG);
    // The test runs no event loop, so posted events are delivered by hand. Without this, a
    // replacement that was merely posted would go unnoticed and the check below would prove
    // nothing.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(theApp.GetMainFrames(), (std::vector<CMainFrame*>{first, second}));
    EXPECT_EQ(m_boxes.size(), 1);

    ChooseFile(Write("<winconf version=\"1\"><mainframe><usm>Sued</usm><tab>7</tab></mainframe></winconf>"));
    first->OnCommand(CMD_RESTORE_WINDOW_CONFIG);
    QCoreApplication::sendPostedEvents();
    // Outside an event loop the plain call above leaves deferred deletions undone, so they are
    // requested by their type. From here on first and second may be gone and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<CMainFrame*> frames = theApp.GetMainFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetCurrentUsm(), Meter("Sued"));
    EXPECT_EQ(frames[0]->GetForm()->GetScreenIndex(), SCREEN_ERRORS);
}

// Both files are well formed and of the right version, yet replacing the windows with their
// contents would leave the program without a main frame. The menu therefore refuses them with a
// box that names the file.
TEST_F(WindowConfigTest, RestoringFromTheMenuAFileWithoutAMainWindowKeepsEveryWindow)
{
    CMainFrame* frame = Open(nullptr, Meter("Nord"), SCREEN_DASHBOARD);
    const QByteArray files[] = {
        "<winconf version=\"1\"></winconf>",
        "<winconf version=\"1\"><dlgusmstatusbits><usm>Nord</usm><macro>PathStat0</macro></dlgusmstatusbits></winconf>",
    };
    for (const QByteArray& text : files) {
        const int boxes = m_boxes.size();
        ChooseFile(Write(text, QStringLiteral("nomain.tvk")));
        frame->OnCommand(CMD_RESTORE_WINDOW_CONFIG);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(theApp.GetMainFrames(), std::vector<CMainFrame*>{frame}) << text.constData();
        ASSERT_EQ(m_boxes.size(), boxes + 1) << text.constData();
        EXPECT_TRUE(m_boxes.back().contains(QLatin1String("nomain.tvk"))) << m_boxes.back().toStdString();
        // The second file describes a status bit window that RestoreWindowConfig would open when
        // called directly. A refused file must not open even that.
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<CDlgUsmStatusBits*>(window) && window->isVisible()) << text.constData();
    }
}

TEST_F(WindowConfigTest, ExtremeEdgesAndSplitterPositionsAreTakenOnlyAsFarAsAScreenReaches)
{
    // The limits of a 32-bit int. The first frame's width would be 2147483647 + 2147483648 =
    // 4294967295, which does not fit an int, and the second frame has its edges reversed, so its
    // width would be negative.
    const QByteArray lowest = "-2147483648", highest = "2147483647";
    theApp.RestoreWindowConfig(nullptr, Write("<winconf version=\"1\">"
                                              "<mainframe><usm>Nord</usm><left>" + lowest + "</left><top>" + lowest
                                              + "</top><right>" + highest + "</right><bottom>" + highest + "</bottom>"
                                              "<CScreenPlots><splitterpos>" + highest + "</splitterpos></CScreenPlots>"
                                              "<CScreenUsmValues><splitterpos>" + lowest + "</splitterpos></CScreenUsmValues>"
                                              "<CScreenCustomLists><splitterpos>400</splitterpos></CScreenCustomLists>"
                                              "</mainframe>"
                                              "<mainframe><left>" + highest + "</left><top>" + highest + "</top><right>"
                                              + lowest + "</right><bottom>" + lowest + "</bottom></mainframe>"
                                              "<dlgusmstatusbits><usm>Nord</usm><macro>PathStat0</macro><left>" + highest
                                              + "</left><top>" + highest + "</top></dlgusmstatusbits>"
                                              "</winconf>"));
    const std::vector<CMainFrame*> frames = theApp.GetMainFrames();
    ASSERT_EQ(frames.size(), 2u);
    // On the screen and no larger than it (a window's frame may add its edges around it).
    const QRect screen = MonitorRects().front();
    // Only the top left corner has to lie on the screen, together with a size no larger than the
    // screen. The lower right corner may reach beyond it.
    const auto onScreen = [&screen](const QRect& r) {
        return screen.contains(r.topLeft()) && r.width() <= screen.width() && r.height() <= screen.height();
    };
    for (CMainFrame* frame : frames) {
        EXPECT_TRUE(onScreen(frame->geometry())) << frame->x() << "," << frame->y() << " " << frame->width() << "x"
                                                 << frame->height();
        // The reversed edges must not give a frame below the minimum width, except on a screen
        // that is itself narrower than that.
        EXPECT_GE(frame->width(), std::min(CMainFrame::MIN_WIDTH, screen.width()));
    }
    CMainForm* form = frames[0]->GetForm();
    // Positions outside the range are brought to its nearer end: the highest int to
    // SPLITTER_STORED_MAX, the lowest to SPLITTER_MIN.
    EXPECT_EQ(form->GetScreen(SCREEN_PLOTS)->GetSplitterPos(), CScreen::SPLITTER_STORED_MAX);
    EXPECT_EQ(form->GetScreen(SCREEN_VALUES)->GetSplitterPos(), CScreen::SPLITTER_MIN);
    EXPECT_EQ(form->GetScreen(SCREEN_LISTS)->GetSplitterPos(), 400); // beyond a drag, as it was stored
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<CDlgUsmStatusBits*>(window); viewer && viewer->isVisible()) {
            EXPECT_TRUE(onScreen(viewer->geometry())) << viewer->x() << "," << viewer->y();
            viewer->close();
        }
    }
}

} // namespace
