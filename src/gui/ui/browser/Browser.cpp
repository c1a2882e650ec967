/*
 * Wraps the web engine's view so that its owner can cancel navigations and new windows.
 * RegisterBrowserSchemes fills g_schemes, and each new page installs handlers for those schemes on
 * its profile, so the schemes have to be registered first. CBrowserPage turns the engine's
 * requests into signals with a cancel flag, and CBrowser loads addresses or written HTML into that
 * page.
 */
#include "gui/ui/browser/Browser.h"

#include "gui/ui/browser/LocalFileGate.h"

#include <QDir>
#include <QTemporaryFile>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

QList<QByteArray> g_schemes;

// Without a handler the engine blocks such navigations before asking the page; requests
// for content from these schemes fail.
class CRefusingSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// Pages may share a profile, so a scheme that already has a handler is skipped. The profile owns
// the handlers.
void InstallSchemeHandlers(QWebEngineProfile* profile)
{
    GuardLocalFiles(profile);
    for (const QByteArray& scheme : g_schemes) {
        if (!profile->urlSchemeHandler(scheme))
            profile->installUrlSchemeHandler(scheme, new CRefusingSchemeHandler(profile));
    }
}

} // namespace

void RegisterBrowserSchemes(const QList<QByteArray>& schemes)
{
    for (const QByteArray& name : schemes) {
        if (g_schemes.contains(name))
            continue;
        QWebEngineUrlScheme scheme(name);
        // Path syntax means an address without a host: the scheme's name, a colon and free text.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
        g_schemes << name;
    }
}

CBrowserPage::CBrowserPage(QObject* parent) : QWebEnginePage(parent)
{
    InstallSchemeHandlers(profile());
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        bool cancel = false;
        // The flag is a local variable, so receivers must be connected directly; a queued one
        // would write to it after it is gone.
        emit newWindow(request.requestedUrl(), &cancel);
        // The new window's page is this one: the link opens here.
        if (!cancel)
            request.openIn(this);
    });
    // A local page the gate refused says why in its place.
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (loading.status() != QWebEngineLoadingInfo::LoadFailedStatus)
            return;
        // Asked again because the load's failure does not carry the gate's reason. Failures of
        // another kind give an empty text and keep the engine's own error page.
        const QString refusal = LocalFileRefusal(loading.url());
        if (refusal.isEmpty())
            return;
        // Shown once the engine has finished with the failed load.
        const QString page = QStringLiteral("<p>%1</p>").arg(refusal.toHtmlEscaped());
        QMetaObject::invokeMethod(this, [this, page] { setHtml(page); }, Qt::QueuedConnection);
    });
}

bool CBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    bool cancel = false;
    // With no receiver the flag stays false and the navigation goes ahead.
    emit beforeNavigate(url, type == NavigationTypeTyped, isMainFrame, &cancel);
    return !cancel;
}

CBrowser::CBrowser(QWidget* parent) : QWebEngineView(parent), m_page(new CBrowserPage(this)) { setPage(m_page); }

CBrowser::~CBrowser() = default;

bool CBrowser::Create(const QString& windowName, const QRect& rect, QWidget* parent, int id)
{
    if (!parent)
        return false;
    setParent(parent);
    setObjectName(QStringLiteral("ctrl%1").arg(id));
    setWindowTitle(windowName);
    setGeometry(rect);
    // setParent hides a widget, so it has to be shown again.
    show();
    return true;
}

CBrowser* CBrowser::CreateObject() { return new CBrowser; }

void CBrowser::Navigate2(const QUrl& url) { load(url); }

void CBrowser::WriteDocument(const QString& html, const QUrl& baseUrl)
{
    const QByteArray utf8 = html.toUtf8();
    // Measured after encoding, which can triple the size: "é" is 2 bytes in UTF-8 but 6 as %C3%A9,
    // so 1 MB of such text is already over the limit.
    if (utf8.toPercentEncoding().size() < kInlineDocumentLimit) {
        m_largeDocument.reset();
        setHtml(html, baseUrl);
        return;
    }
    auto file = std::make_unique<QTemporaryFile>(QStringLiteral("%1/qv-page-XXXXXX.html").arg(QDir::tempPath()));
    // The byte-order mark tells the engine the file's encoding, as the data address did.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + utf8;
    // The flush matters because the engine opens the file by name and would miss bytes still in
    // the buffer. On failure a blank page is shown.
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        setHtml(QString(), baseUrl);
        return;
    }
    load(QUrl::fromLocalFile(file->fileName()));
    // The file is removed along with its object, so it is kept while its page is shown. An earlier
    // document's file goes only now, after the new load was asked for.
    m_largeDocument = std::move(file);
}
