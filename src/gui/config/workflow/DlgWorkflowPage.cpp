// The workflow window's help pane: loading a screen's page, binding its elements to the
// meter's values, refreshing them, and the page's navigations.
#include "gui/config/workflow/DlgWorkflow.h"

#include "core/config/workflow/WorkflowNavigation.h"
#include "core/config/workflow/WorkflowPageScript.h"
#include "core/platform/AppEvent.h"
#include "core/util/DefaultApp.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/textids/WorkflowsTextIds.h"
#include "gui/config/workflow/WorkflowHelpPane.h"
#include "gui/ui/browser/Browser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineScript>

namespace {

const QUrl BLANK(QStringLiteral("about:blank"));

} // namespace

void CDlgWorkflow::ConfigureHelpPane()
{
    PrepareWorkflowHelpPane(m_browser);
    CBrowserPage* page = m_browser->Page();
    connect(m_browser, &QWebEngineView::loadFinished, this, &CDlgWorkflow::OnDocumentComplete);
    connect(page, &CBrowserPage::beforeNavigate, this, &CDlgWorkflow::OnBeforeNavigate2);
    connect(page, &CBrowserPage::newWindow, this, &CDlgWorkflow::OnNewWindow3);
}

void CDlgWorkflow::ShowHelp(const sScreen* screen)
{
    // The document shown until the new one comes is never bound to the new screen.
    if (!m_boundPage.isEmpty())
        m_replacedPage = m_boundPage;
    m_boundPage.clear();
    m_pageRequests = 0;
    RequestPage(screen);
}

void CDlgWorkflow::RequestPage(const sScreen* screen)
{
    ++m_pageGeneration;
    ++m_pageRequests;
    if (!screen)
        m_browser->Navigate2(BLANK);
    else if (!screen->helpUrl.isEmpty())
        m_browser->Navigate2(QUrl(screen->helpUrl));
    else
        m_browser->WriteDocument(QString::fromUtf8(screen->inlineHelp),
                                 QUrl::fromLocalFile(QFileInfo(m_path).absolutePath() + u'/'));
}

void CDlgWorkflow::OnDocumentComplete()
{
    ScanPage();
}

void CDlgWorkflow::ScanPage()
{
    const QUrl url = m_browser->url();
    // Pages from elsewhere get no binding to the meter.
    if (url == BLANK || !IsLocalPage(url))
        return;
    const QPointer<CDlgWorkflow> self(this);
    const int generation = m_pageGeneration;
    const QString scan = WorkflowScanCall({m_boundPage, m_replacedPage}, generation);
    m_browser->page()->runJavaScript(scan, QWebEngineScript::ApplicationWorld,
                                     [self, generation](const QVariant& result) {
                                         if (self)
                                             self->OnBindingScan(result, generation);
                                     });
}

void CDlgWorkflow::OnBindingScan(const QVariant& result, int generation)
{
    // The window showed another page meanwhile.
    if (generation != m_pageGeneration)
        return;
    const sPageScan scan = PageScanFromResult(result);
    if (scan.page.isEmpty())
        return;
    if (scan.known) {
        // The engine loads nothing, yet the page replaced still shows: the new page was lost
        // (one written while the engine still ended another's load may never come).
        if (scan.page == m_replacedPage && !m_browser->page()->isLoading() && m_pageRequests < kPageRequests) {
            qCInfo(lcWorkflow) << "the page of screen" << m_current << "did not come: asked for again";
            RequestPage(CurrentScreen());
        }
        return;
    }
    m_boundPage = scan.page;
    ApplyToPage(m_bindings.Bind(scan.candidates, [this](const QString& macro) { return FindMacro(macro); }));
    // A page shown while an earlier one's values are still written says so too.
    if (m_writing)
        ShowWriting();
}

void CDlgWorkflow::RefreshBindings()
{
    ApplyToPage(m_bindings.Refresh());
}

void CDlgWorkflow::RebindPage()
{
    ApplyToPage(m_bindings.Rebind([this](const QString& macro) { return FindMacro(macro); }));
}

void CDlgWorkflow::UpdateInputAccess()
{
    ApplyToPage(m_bindings.InputAccess());
}

void CDlgWorkflow::ReleaseBindings()
{
    m_bindings.Release();
}

void CDlgWorkflow::ApplyToPage(const std::vector<sPageUpdate>& updates)
{
    if (!updates.empty())
        m_browser->page()->runJavaScript(WorkflowApplyCall(updates), QWebEngineScript::ApplicationWorld);
}

void CDlgWorkflow::WriteForm(const QString& data)
{
    // The page disables its buttons only once its script has run: a click before that must
    // not queue the same writes again.
    if (m_writing) {
        qCInfo(lcWorkflow) << "a form posted while the last one is written: nothing written";
        return;
    }
    m_writing = true;
    ShowWriting();
    const QPointer<CDlgWorkflow> self(this);
    m_bindings.WritePosted(data, [this](const QString& macro) { return FindMacro(macro); }, this, [self] {
        if (!self)
            return;
        self->m_writing = false;
        self->ShowWriting();
    });
}

void CDlgWorkflow::ShowWriting()
{
    m_browser->page()->runJavaScript(WorkflowWritingCall(m_writing, LoadLangString(IDS_WORKFLOW_WRITING)),
                                     QWebEngineScript::ApplicationWorld);
}

void CDlgWorkflow::OnBeforeNavigate2(const QUrl& url, bool ownLoad, bool mainFrame, bool* cancel)
{
    const sWorkflowNavigation navigation = ClassifyNavigation(url, ownLoad, mainFrame);
    *cancel = navigation.action != EWorkflowNavigation::Proceed;
    switch (navigation.action) {
    case EWorkflowNavigation::OpenOutside: OpenOutside(url); break;
    case EWorkflowNavigation::Write:
        if (IsLocalPage(m_browser->url()))
            WriteForm(navigation.data);
        break;
    case EWorkflowNavigation::Goto: {
        // Posted: the page is still in the middle of its navigation.
        const int index = m_workflow.FindScreen(navigation.data);
        if (index >= 0)
            QCoreApplication::postEvent(this, new CAppEvent(WM_APP_WORKFLOW_GOTO, static_cast<std::uintptr_t>(index), 0));
        break;
    }
    case EWorkflowNavigation::Refuse: qCInfo(lcWorkflow) << "navigation refused:" << url; break;
    case EWorkflowNavigation::Proceed: break;
    }
}

void CDlgWorkflow::OnNewWindow3(const QUrl& url, bool* cancel)
{
    *cancel = true;
    if (MayOpenOutside(url))
        OpenOutside(url);
}

void CDlgWorkflow::OpenOutside(const QUrl& url)
{
    // A mail address is no file path, so the desktop gets the address itself.
    OpenWithDefaultApp(url, [url](EOpenFailure) { qCInfo(lcWorkflow) << "the desktop did not open" << url; });
}
