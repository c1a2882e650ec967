#include "gui/ui/browser/Browser.h"

CBrowserPage::CBrowserPage(QObject* parent) : QWebEnginePage(parent) {}

bool CBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    bool cancel = false;
    emit beforeNavigate(url, isMainFrame, &cancel);
    return !cancel;
}

QWebEnginePage* CBrowserPage::createWindow(WebWindowType)
{
    bool cancel = false;
    emit newWindow(QUrl(), &cancel);
    // The new window's page is this one: the link opens here, as the workflow pages expect.
    return cancel ? nullptr : this;
}

CBrowser::CBrowser(QWidget* parent) : QWebEngineView(parent), m_page(new CBrowserPage(this)) { setPage(m_page); }

bool CBrowser::Create(const QString& windowName, const QRect& rect, QWidget* parent, int id)
{
    if (!parent)
        return false;
    setParent(parent);
    setObjectName(QStringLiteral("ctrl%1").arg(id));
    setWindowTitle(windowName);
    setGeometry(rect);
    show();
    return true;
}

CBrowser* CBrowser::CreateObject() { return new CBrowser; }

void CBrowser::Navigate2(const QUrl& url) { load(url); }
