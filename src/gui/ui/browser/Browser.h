#pragma once
// The embedded browser window: navigation, the page's document through scripts, and the
// navigation and new-window events, each of which its owner may cancel.
#include <QRect>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class CBrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit CBrowserPage(QObject* parent = nullptr);

signals:
    // Before the browser follows a navigation; set cancel to stay.
    void beforeNavigate(const QUrl& url, bool isMainFrame, bool* cancel);
    // A page asks for a new window; set cancel to refuse it. Without cancel the page
    // opens in this browser.
    void newWindow(const QUrl& url, bool* cancel);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

class CBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    explicit CBrowser(QWidget* parent = nullptr);

    // Creates the browser as a child of parent at rect; returns whether it was created.
    bool Create(const QString& windowName, const QRect& rect, QWidget* parent, int id);
    static CBrowser* CreateObject();

    void Navigate2(const QUrl& url);
    CBrowserPage* Page() const { return m_page; }

private:
    CBrowserPage* m_page;
};
