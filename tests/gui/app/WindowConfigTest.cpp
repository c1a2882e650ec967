/*
 * Checks that the open main frames can be saved to a window configuration file and opened again
 * from one. The two meters are shared by the whole suite, while each test has its own temporary
 * folder and box capture, and its frames are deleted afterwards. A test either saves frames made
 * with Open or writes XML by hand with Write, calls theApp.RestoreWindowConfig and inspects
 * theApp.GetMainFrames(). The order of that list matters: restored frames follow those already
 * open, in the order of the file.
 */
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/Monitor.h"
#include "core/util/Xml.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/WindowConfig.h"
#include "gui/mainwindow/MainFrame.h"
#include "support/MessageBoxCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class WindowConfigTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The meters of a site, added once for the whole binary.
        if (!theApp.FindUsm(QStringLiteral("Nord")))
            theApp.AddUsm(sUsmSettings{}, QStringLiteral("Nord"), 0, 0, false);
        if (!theApp.FindUsm(QStringLiteral("Sued")))
            theApp.AddUsm(sUsmSettings{}, QStringLiteral("Sued"), 0, 0, false);
    }

    // The meters' workers must be gone before the process ends.
    static void TearDownTestSuite()
    {
        // The list is read anew on each pass, so the loop ends only when RemoveUsm has taken the
        // last meter out of it.
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(theApp.GetMeters().back());
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
    }

    void TearDown() override
    {
        // Frames left open would count in the next test, which expects exact numbers such as 0 or
        // 1.
        for (CMainFrame* frame : theApp.GetMainFrames())
            delete frame;
    }

    // The name is fixed and WriteOnly truncates, so a second call in one test replaces the first
    // file. The file is closed when the function returns, so the bytes are there for the reader.
    QString Write(const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("w.tvk"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    // A null selection opens a frame without one, while meter still names its current meter.
    static CMainFrame* Open(const char* selection, const char* meter, int screen)
    {
        auto* frame = new CMainFrame(selection ? theApp.FindUsm(QLatin1String(selection)) : nullptr,
                                     theApp.FindUsm(QLatin1String(meter)), screen);
        frame->show();
        return frame;
    }

    QTemporaryDir m_dir;
    CMessageBoxCapture m_boxes;
};

TEST_F(WindowConfigTest, SavedFramesAreRestoredWithMeterScreenAndPlacement)
{
    CMainFrame* first = Open("Sued", "Sued", 4);
    first->setGeometry(100, 120, 600, 400);
    Open(nullptr, "Nord", 2);
    const QString path = m_dir.filePath(QStringLiteral("two.tvk"));
    theApp.SaveWindowConfig(path);

    const XmlNodeOwner root(XmlLoadFile(path, nullptr, false));
    ASSERT_TRUE(root);
    EXPECT_EQ(XmlGetAttr(root.get(), "version"), QStringLiteral("1"));
    const xmlNode* element = XmlFindChild(root.get(), "mainframe");
    ASSERT_TRUE(element);
    int value = 0;
    QString text;
    EXPECT_TRUE(XmlGetChildInt(element, "right", value));
    // The file keeps the exclusive right edge, 100 + 600 = 700, where QRect::right() would give
    // 699.
    EXPECT_EQ(value, 700);
    EXPECT_TRUE(XmlGetChildText(element, "usmall", text));
    EXPECT_EQ(text, QStringLiteral("Sued"));

    // Restoring beside the one frame still open gives three.
    delete theApp.GetMainFrames().back();
    theApp.RestoreWindowConfig(nullptr, path);
    const std::vector<CMainFrame*> frames = theApp.GetMainFrames();
    ASSERT_EQ(frames.size(), 3u);
    // Index 0 is the frame that stayed open; 1 and 2 are the restored ones in the order they were
    // saved.
    EXPECT_EQ(frames[1]->GetSelection(), theApp.FindUsm(QStringLiteral("Sued")));
    EXPECT_EQ(frames[1]->GetStartScreen(), 4);
    EXPECT_EQ(frames[1]->geometry(), QRect(100, 120, 600, 400));
    EXPECT_TRUE(frames[1]->isVisible());
    EXPECT_EQ(frames[2]->GetSelection(), nullptr);
    EXPECT_EQ(frames[2]->GetCurrentUsm(), theApp.FindUsm(QStringLiteral("Nord")));
    EXPECT_EQ(frames[2]->GetStartScreen(), 2);
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(WindowConfigTest, OnlyVersionOneOfTheRightRootOpensWindows)
{
    const QByteArray frame = "<mainframe><usm>Nord</usm></mainframe>";
    // The frame inside is one that could open, so only the version (2, absent, not a number) or
    // the root's name can keep the window away.
    const QByteArray files[] = {
        "<winconf version=\"2\">" + frame + "</winconf>",
        "<winconf>" + frame + "</winconf>",
        "<winconf version=\"x\">" + frame + "</winconf>",
        "<sites version=\"1\">" + frame + "</sites>",
    };
    for (const QByteArray& text : files) {
        theApp.RestoreWindowConfig(nullptr, Write(text));
        EXPECT_TRUE(theApp.GetMainFrames().empty()) << text.constData();
    }
    EXPECT_TRUE(m_boxes.texts.isEmpty()); // silently
}

TEST_F(WindowConfigTest, UnknownElementsAreSkippedAndMissingPartsFallBack)
{
    theApp.RestoreWindowConfig(nullptr, Write("<winconf version=\"1\"><newerkind/><!-- note -->"
                                              "<dlgkennkorr left=\"1\"/>"
                                              "<mainframe><usm>Gone</usm><usmall>Gone</usmall><tab>x</tab></mainframe>"
                                              "</winconf>"));
    const std::vector<CMainFrame*> frames = theApp.GetMainFrames();
    ASSERT_EQ(frames.size(), 1u);
    // No meter is called "Gone", so the first meter of the list is taken and nothing is selected;
    // "x" is no number, so the screen comes from the settings.
    EXPECT_EQ(frames[0]->GetCurrentUsm(), theApp.GetMeters().front());
    EXPECT_EQ(frames[0]->GetSelection(), nullptr);
    EXPECT_EQ(frames[0]->GetStartScreen(), theApp.Settings().startScreen);
}

TEST_F(WindowConfigTest, FramesOpenMaximisedOrNormalAndOnTheScreen)
{
    theApp.RestoreWindowConfig(nullptr, Write("<winconf version=\"1\">"
                                              "<mainframe><show>3</show></mainframe>"
                                              "<mainframe><show>2</show><left>90000</left><top>90000</top>"
                                              "<right>90500</right><bottom>90400</bottom></mainframe>"
                                              "</winconf>"));
    const std::vector<CMainFrame*> frames = theApp.GetMainFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0]->isMaximized());
    EXPECT_FALSE(frames[1]->isMinimized()); // a minimised frame comes back normal
    // The size survives (90500 - 90000 = 500, 90400 - 90000 = 400); only the position is moved
    // back.
    EXPECT_EQ(frames[1]->geometry().size(), QSize(500, 400));
    EXPECT_FALSE(IsRectOffScreen(frames[1]->geometry()));
}

TEST_F(WindowConfigTest, MissingOrMalformedFileShowsTheReadersBox)
{
    theApp.RestoreWindowConfig(nullptr, Write("<winconf version=\"1\"><mainframe></winconf>"));
    theApp.RestoreWindowConfig(nullptr, m_dir.filePath(QStringLiteral("none.tvk")));
    EXPECT_TRUE(theApp.GetMainFrames().empty());
    // One box for the unclosed element and one for the absent file, unlike a wrong version, which
    // is passed over silently.
    EXPECT_EQ(m_boxes.texts.size(), 2);
}

} // namespace
