#include "gui/config/Workflows.h"

#include "core/app/AppCore.h"
#include "core/config/workflow/WorkflowFiles.h"

namespace {

sWorkflowFileList g_files;
sWorkflowWindowHooks g_hooks;

} // namespace

QStringList FindWorkflowFiles()
{
    const CAppCore* app = AppCore();
    g_files = app ? FindWorkflowFilesIn({app->GetWorkflowDir(), app->GetUserDataDir()}) : sWorkflowFileList();
    return g_files.titles;
}

void EnsureShippedWorkflows()
{
    if (const CAppCore* app = AppCore())
        InstallShippedWorkflows(ShippedWorkflowDir(app->GetProgramDir(), app->GetLanguageCode()), app->GetWorkflowDir());
}

QString GetWorkflowFilePath(int index)
{
    return g_files.paths.value(index);
}

void SetWorkflowWindowHooks(const sWorkflowWindowHooks& hooks)
{
    g_hooks = hooks;
}

QWidget* OpenWorkflow(int index, CUSM* meter)
{
    const QString path = GetWorkflowFilePath(index);
    return path.isEmpty() || !meter || !g_hooks.open ? nullptr : g_hooks.open(path, meter);
}

void SaveWorkflowWindow(const QWidget* window, xmlNode* element)
{
    if (g_hooks.save)
        g_hooks.save(window, element);
}

QWidget* RestoreWorkflowWindow(const xmlNode* element)
{
    return g_hooks.restore ? g_hooks.restore(element) : nullptr;
}
