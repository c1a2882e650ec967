#include "gui/config/Workflows.h"

#include "core/app/AppCore.h"
#include "core/config/workflow/WorkflowFiles.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/textids/WorkflowsTextIds.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>

QT_BEGIN_NAMESPACE
// Qt GUI's setter of the context that every OpenGL context of the program shares, exported
// for Qt's own modules.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

sWorkflowFileList g_files;
sWorkflowWindowHooks g_hooks;
QString g_moduleFolder;

// The browser engine draws in OpenGL contexts that share one context with the windows'.
// Qt makes that context only for an engine that is there before the application object;
// loaded later, the engine finds none (and fails), so the program makes it before it opens
// the module, as the engine would. Without OpenGL the context stays invalid and the engine
// draws without it.
void MakeSharedOpenGLContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext;
    context->create();
    qt_gl_set_global_share_context(context);
    // After the engine, which ends before the application object's own clean-up.
    qAddPostRoutine([] {
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
}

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

bool LoadWorkflowModule()
{
    if (g_hooks.open)
        return true;
    MakeSharedOpenGLContext();
    // By its full path in the program's folder: never a module found elsewhere.
    const QDir folder(g_moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_moduleFolder);
    QLibrary module(folder.filePath(QStringLiteral(QV_WORKFLOW_MODULE)));
    const auto entry = module.load() ? reinterpret_cast<WorkflowModuleEntry>(module.resolve(WORKFLOW_MODULE_ENTRY)) : nullptr;
    if (!entry) {
        const QString reason = module.errorString();
        qCWarning(lcWorkflow).noquote() << "the workflow module did not load:" << reason;
        ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_WORKFLOW_ENGINE_MISSING), reason);
        return false;
    }
    sWorkflowWindowHooks hooks;
    entry(&hooks);
    SetWorkflowWindowHooks(hooks);
    return g_hooks.open != nullptr;
}

void SetWorkflowModuleFolder(const QString& folder)
{
    g_moduleFolder = folder;
}

QWidget* OpenWorkflow(int index, CUSM* meter)
{
    const QString path = GetWorkflowFilePath(index);
    return path.isEmpty() || !meter || !LoadWorkflowModule() ? nullptr : g_hooks.open(path, meter);
}

void SaveWorkflowWindow(const QWidget* window, xmlNode* element)
{
    if (g_hooks.save)
        g_hooks.save(window, element);
}

QWidget* RestoreWorkflowWindow(const xmlNode* element)
{
    return LoadWorkflowModule() ? g_hooks.restore(element) : nullptr;
}
