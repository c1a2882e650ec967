/*
 * Adapts the workflow window class to three plain function pointers, so that the caller deals only
 * in QWidget and XML nodes and needs no knowledge of the dialog.
 */
#include "gui/config/workflow/WorkflowModule.h"

#include "core/config/workflow/WorkflowNavigation.h"
#include "gui/config/Workflows.h"
#include "gui/config/workflow/DlgWorkflow.h"
#include "gui/ui/browser/BrowserEngine.h"

namespace {

QWidget* Open(const QString& path, CUSM* meter)
{
    auto* window = new CDlgWorkflow(path, meter);
    // A window whose file could not be loaded is deleted unshown, and the caller gets null.
    if (!window->Create()) {
        delete window;
        return nullptr;
    }
    window->show();
    return window;
}

void Save(const QWidget* window, xmlNode* element)
{
    // A widget of another class leaves the element untouched.
    if (const auto* workflow = qobject_cast<const CDlgWorkflow*>(window))
        workflow->SaveWindows(element);
}

QWidget* Restore(const xmlNode* element)
{
    return CDlgWorkflow::RestoreWindows(element);
}

} // namespace

extern "C" Q_DECL_EXPORT void QvWorkflowModuleEntry(sWorkflowWindowHooks* hooks)
{
    PrepareBrowserEngine({QByteArray(WORKFLOW_GOTO_SCHEME), QByteArray(WORKFLOW_POST_SCHEME)});
    hooks->open = &Open;
    hooks->save = &Save;
    hooks->restore = &Restore;
}
