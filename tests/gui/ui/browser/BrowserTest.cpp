#include "gui/ui/browser/Browser.h"
#include "gui/ui/browser/BrowserEngine.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <gtest/gtest.h>

// The engine starts slowly on a busy machine: every wait for it may take a minute.
constexpr int ENGINE_WAIT_MS = 60000;

// The engine prepared as the program prepares it, before the first browser.
class CPreparedEngine : public ::testing::Environment
{
public:
    void SetUp() override { PrepareBrowserEngine({}); }
};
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
    CBrowser* browser = new CBrowser;
};

TEST(CBrowser, CreatedAsAChildWindow)
{
    QWidget parent;
    parent.resize(400, 300);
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
    browser->page()->runJavaScript("document.forms[0].a.value", [&](const QVariant& v) {
        value = v;
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, ENGINE_WAIT_MS));
    EXPECT_EQ(value.toString(), "42");

    QList<QUrl> asked;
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

    const QString large = "<html><head><title>Groß</title></head><body>"
                          + QString(CBrowser::kInlineDocumentLimit, u'x') + "</body></html>";
    loaded.clear();
    browser->WriteDocument(large, base);
    ASSERT_TRUE(loaded.wait(ENGINE_WAIT_MS));
    EXPECT_TRUE(loaded.last().at(0).toBool());
    EXPECT_EQ(browser->title(), "Groß");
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
