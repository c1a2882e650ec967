#include "gui/ui/browser/Browser.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <gtest/gtest.h>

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

TEST(CBrowser, LoadsPagesReachesTheDocumentAndMayRefuseNavigation)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* browser = new CBrowser;
    ASSERT_TRUE(browser->Create("Hilfe", QRect(0, 0, 400, 300), &parent, 1000));
    parent.show();
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    browser->setHtml("<html><head><title>Schritt 1</title></head><body><form id='f'>"
                     "<input name='a' value='42'></form></body></html>",
                     QUrl("http://localhost/"));
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_TRUE(loaded.last().at(0).toBool());
    EXPECT_EQ(browser->title(), "Schritt 1");

    QVariant value;
    bool done = false;
    browser->page()->runJavaScript("document.forms[0].a.value", [&](const QVariant& v) {
        value = v;
        done = true;
    });
    QSignalSpy wait(browser, &QWebEngineView::titleChanged);
    for (int i = 0; i < 400 && !done; ++i)
        wait.wait(50);
    EXPECT_EQ(value.toString(), "42");

    QList<QUrl> asked;
    QObject::connect(browser->Page(), &CBrowserPage::beforeNavigate, [&](const QUrl& url, bool, bool, bool* cancel) {
        asked << url;
        *cancel = url.path().endsWith("verboten.html");
    });
    loaded.clear();
    browser->Navigate2(QUrl("http://localhost/verboten.html"));
    for (int i = 0; i < 400 && asked.isEmpty(); ++i)
        loaded.wait(50);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().path(), "/verboten.html");
    EXPECT_EQ(browser->title(), "Schritt 1");
}
