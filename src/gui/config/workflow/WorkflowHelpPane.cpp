#include "gui/config/workflow/WorkflowHelpPane.h"

#include "core/config/workflow/WorkflowPageScript.h"
#include "gui/ui/browser/Browser.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

void PrepareWorkflowHelpPane(CBrowser* browser)
{
    QWebEnginePage* page = browser->page();
    // The pages' own scripts stay off: only the program's script, in a world of its own,
    // touches the document, and a page cannot post values behind the user's back.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    QWebEngineScript script;
    script.setName(QStringLiteral("workflow"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(WorkflowPageScriptSource());
    page->scripts().insert(script);
}
