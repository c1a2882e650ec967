#pragma once
// The embedded browser window: navigation, the page's document through scripts, and the
// navigation and new-window events, each of which its owner may cancel.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

class QTemporaryFile;

// Schemes whose links the pages' owners handle themselves (their navigations reach
// beforeNavigate instead of the desktop); registered before the first browser exists
// (PrepareBrowserEngine).
void RegisterBrowserSchemes(const QList<QByteArray>& schemes);

class CBrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit CBrowserPage(QObject* parent = nullptr);

signals:
    // Before the browser follows a navigation; set cancel to stay. ownLoad: the browser's
    // owner asked for it (Navigate2, WriteDocument), not the page.
    void beforeNavigate(const QUrl& url, bool ownLoad, bool isMainFrame, bool* cancel);
    // A page asks for a new window; set cancel to refuse it. Without cancel the page
    // opens in this browser.
    void newWindow(const QUrl& url, bool* cancel);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

class CBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    // The engine takes a document written in place up to this size as a data address.
    static constexpr qsizetype kInlineDocumentLimit = 2 * 1024 * 1024;

    explicit CBrowser(QWidget* parent = nullptr);
    ~CBrowser() override;

    // Creates the browser as a child of parent at rect; returns whether it was created.
    bool Create(const QString& windowName, const QRect& rect, QWidget* parent, int id);
    static CBrowser* CreateObject();

    void Navigate2(const QUrl& url);
    // Shows the HTML as the document; relative addresses resolve against baseUrl. A document
    // too large to pass in place is shown from a temporary file, where its own base element
    // (if any) anchors relative addresses.
    void WriteDocument(const QString& html, const QUrl& baseUrl);
    CBrowserPage* Page() const { return m_page; }

private:
    CBrowserPage* m_page;
    std::unique_ptr<QTemporaryFile> m_largeDocument;
};
