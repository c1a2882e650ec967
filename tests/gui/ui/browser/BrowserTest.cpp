/*
 * Drives the embedded browser through the real web engine: creation as a child window, loading and
 * reading a page, refusing navigation and new windows, showing large documents from a file, and
 * turning away local paths that are no regular file. The engine is prepared once before the first
 * test, and most tests share a fixture that shows one browser in a parent window. Results arrive
 * through the event loop, so a test attaches its spy or handler first, then triggers the action
 * and waits with a time limit.
 */
#include "gui/ui/browser/Browser.h"
#include "gui/ui/browser/BrowserEngine.h"
#include "gui/ui/browser/LocalFileGate.h"
#include "core/util/ReadableFile.h"
#include "support/NotAFile.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

// The engine starts slowly on a busy machine: every wait for it may take a minute.
constexpr int ENGINE_WAIT_MS = 60000;

// The engine prepared as the program prepares it, before the first browser.
class CPreparedEngine : public ::testing::Environment
{
public:
    void SetUp() override { PrepareBrowserEngine({}); }
};
// Registration happens during static initialisation, but googletest calls SetUp only within
// RUN_ALL_TESTS. It also takes ownership of the environment, so nothing here deletes it; the
// variable exists only to have an initialiser that makes the call.
[[maybe_unused]] const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new CPreparedEngine);

// A browser shown in a window of its own.
class BrowserInWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.resize(400, 300);
        ASSERT_TRUE(browser->Create("Hilfe", QRect(0, 0, 400, 300), &parent, 1000));
        parent.show();
    }

    QWidget parent;
    // Create makes it a child of parent, whose destructor then deletes it; that is why it lives on
    // the heap and has no delete here.
    CBrowser* browser = new CBrowser;
};

TEST(CBrowser, CreatedAsAChildWindow)
{
    QWidget parent;
    parent.resize(400, 300);
    // Declared after parent so that it is destroyed first and leaves the parent's child list; the
    // other way round the parent would delete an object on the stack.
    CBrowser browser;
    EXPECT_FALSE(browser.Create("Hilfe", QRect(0, 0, 400, 300), nullptr, 1000));
    ASSERT_TRUE(browser.Create("Hilfe", QRect(10, 20, 300, 200), &parent, 1000));
    EXPECT_EQ(browser.parentWidget(), &parent);
    EXPECT_EQ(browser.geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(browser.objectName(), "ctrl1000");
    std::unique_ptr<CBrowser> dynamic(CBrowser::CreateObject());
    EXPECT_TRUE(dynamic);
}

TEST_F(BrowserInWindow, LoadsPagesReachesTheDocumentAndMayRefuseNavigation)
{
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    browser->setHtml("<html><head><title>Schritt 1</title></head><body><form id='f'>"
                     "<input name='a' value='42'></form></body></html>",
                     QUrl("http://localhost/"));
    ASSERT_TRUE(loaded.wait(ENGINE_WAIT_MS));
    EXPECT_TRUE(loaded.last().at(0).toBool());
    EXPECT_EQ(browser->title(), "Schritt 1");

    QVariant value;
    bool done = false;
    // The answer comes by callback after this call has returned. The flag marks its arrival, since
    // an invalid value alone could also mean that the script gave no result.
    browser->page()->runJavaScript("document.forms[0].a.value", [&](const QVariant& v) {
        value = v;
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, ENGINE_WAIT_MS));
    EXPECT_EQ(value.toString(), "42");

    QList<QUrl> asked;
    // The verdict goes back through the pointer, so the handler must run while the signal is being
    // emitted, as this direct connection does.
    QObject::connect(browser->Page(), &CBrowserPage::beforeNavigate, [&](const QUrl& url, bool, bool, bool* cancel) {
        asked << url;
        *cancel = url.path().endsWith("verboten.html");
    });
    loaded.clear();
    browser->Navigate2(QUrl("http://localhost/verboten.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, ENGINE_WAIT_MS));
    EXPECT_EQ(asked.last().path(), "/verboten.html");
    EXPECT_EQ(browser->title(), "Schritt 1");
}

TEST_F(BrowserInWindow, ADocumentBeyondTheInlineLimitIsShownFromATemporaryFile)
{
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    const QUrl base = QUrl::fromLocalFile(QDir::tempPath() + '/');
    browser->WriteDocument("<html><head><title>Klein</title></head><body>ä</body></html>", base);
    ASSERT_TRUE(loaded.wait(ENGINE_WAIT_MS));
    EXPECT_EQ(browser->title(), "Klein");
    EXPECT_EQ(browser->url(), base);

    // The body alone has as many characters as the limit, so the markup around it takes the
    // document past it, whatever the constant's value.
    const QString large = "<html><head><title>Groß</title></head><body>"
                          + QString(CBrowser::kInlineDocumentLimit, u'x') + "</body></html>";
    loaded.clear();
    browser->WriteDocument(large, base);
    ASSERT_TRUE(loaded.wait(ENGINE_WAIT_MS));
    EXPECT_TRUE(loaded.last().at(0).toBool());
    EXPECT_EQ(browser->title(), "Groß");
    // The address tells the two ways apart: the small document reports the base itself, the large
    // one another local file.
    EXPECT_TRUE(browser->url().isLocalFile());
    EXPECT_NE(browser->url(), base);
}

TEST_F(BrowserInWindow, ANewWindowNamesItsAddressAndMayBeRefused)
{
    QList<QUrl> asked;
    QObject::connect(browser->Page(), &CBrowserPage::newWindow, [&](const QUrl& url, bool* cancel) {
        asked << url;
        *cancel = true;
    });
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    browser->setHtml("<html><body><a id='neu' target='_blank' href='http://localhost/neu.html'>neu</a></body></html>",
                     QUrl("http://localhost/"));
    ASSERT_TRUE(loaded.wait(ENGINE_WAIT_MS));
    loaded.clear();
    browser->page()->runJavaScript("document.getElementById('neu').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, ENGINE_WAIT_MS));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QUrl("http://localhost/neu.html"));
    EXPECT_EQ(browser->url(), QUrl("http://localhost/"));
}

void PrintTo(eNotAFile kind, std::ostream* out)
{
    *out << NotAFileName(kind);
}

// Whether something waits to read the pipe. The writer opened to tell ends that wait.
bool PipeHasReader(const QString& fifo)
{
    // Without O_NONBLOCK this open would itself wait for a reader. With it, a pipe that nobody
    // reads fails at once with ENXIO. Other errors, such as a missing file, count as a reader, so
    // they fail the checks below instead of passing them unnoticed.
    const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0)
        return errno != ENXIO;
    close(writer);
    return true;
}

// What a workflow's page or a page's picture names may be anything: the engine opens no local
// file that is no regular file, and a page it may not open says why in its place.
class PageAtNotAFile : public BrowserInWindow, public ::testing::WithParamInterface<eNotAFile>
{
protected:
    // Runs also after a failed ASSERT in the body, and before the members, and with them the
    // folder holding the pipes, are destroyed. The results don't matter here; opening the writer
    // is the purpose.
    void TearDown() override
    {
        // A wait that a fault left in the engine must not hold the test program's end.
        if (GetParam() == eNotAFile::Fifo) {
            PipeHasReader(page);
            PipeHasReader(picture);
        }
    }

    // Must stay declared before the two paths, whose initialisers use it.
    QTemporaryDir folder;
    const QString page = folder.filePath("seite.html");
    const QString picture = folder.filePath("bild.png");
};

TEST_P(PageAtNotAFile, IsRefusedWithItsReasonAndTheEngineNeverWaits)
{
    ASSERT_TRUE(MakeNotAFile(GetParam(), page));
    ASSERT_TRUE(MakeNotAFile(GetParam(), picture));

    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    // The relative name resolves against the base, whose closing slash makes it a folder, and so
    // leads to picture.
    browser->WriteDocument("<html><head><title>Bild</title></head><body><img src='bild.png'></body></html>",
                           QUrl::fromLocalFile(folder.path() + '/'));
    ASSERT_TRUE(loaded.wait(ENGINE_WAIT_MS)) << NotAFileName(GetParam()) << " as a picture held the page";
    EXPECT_EQ(browser->title(), "Bild");
    if (GetParam() == eNotAFile::Fifo) {
        EXPECT_FALSE(PipeHasReader(picture)) << "the engine waits for the picture's writer";
    }

    // Without this the success left from the picture's page would satisfy the wait below, which
    // looks at the last report only.
    loaded.clear();
    browser->Navigate2(QUrl::fromLocalFile(page));
    const QString reason = ReadRefusalMessage(page, CheckFileToRead(page, LOCAL_PAGE_FILE_MAX_BYTES));
    // The refused load ends, then the page that says why comes in its place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() && loaded.last().at(0).toBool(); }, ENGINE_WAIT_MS))
        << NotAFileName(GetParam()) << " as a page held the browser";
    QString shown;
    bool read = false;
    browser->page()->toPlainText([&](const QString& text) {
        shown = text;
        read = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read; }, ENGINE_WAIT_MS));
    EXPECT_TRUE(shown.contains(reason)) << "shown: " << shown.toStdString();
    if (GetParam() == eNotAFile::Fifo) {
        EXPECT_FALSE(PipeHasReader(page)) << "the engine waits for the page's writer";
    }
}

INSTANTIATE_TEST_SUITE_P(LocalFiles, PageAtNotAFile,
                         ::testing::Values(eNotAFile::Fifo, eNotAFile::DevZeroLink, eNotAFile::Folder),
                         [](const ::testing::TestParamInfo<eNotAFile>& info) {
                             // Test names must be unique. A further kind needs a case of its own,
                             // or it would be a second "Folder".
                             switch (info.param) {
                             case eNotAFile::Fifo: return std::string("Fifo");
                             case eNotAFile::DevZeroLink: return std::string("DevZeroLink");
                             default: return std::string("Folder");
                             }
                         });
