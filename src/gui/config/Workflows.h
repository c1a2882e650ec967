#pragma once
// The program's workflow files as the menu and the window configuration reach them, and
// the hooks through which the workflow windows (a module of their own, with the browser
// engine, opened on first use) are opened, saved and restored.
#include <QString>
#include <QStringList>
#include <libxml/tree.h>

class CUSM;
class QWidget;

// Rebuilds the program-wide list from the workflow folder of the language, then the
// user-data folder, and returns the titles (file names without extension).
QStringList FindWorkflowFiles();
// Copies the program's workflows of the language into its workflow folder where missing;
// at start and when the language changes.
void EnsureShippedWorkflows();
// The path of the list's entry; empty outside the list.
QString GetWorkflowFilePath(int index);

// What the workflow module offers; its entry fills them when the module is opened.
struct sWorkflowWindowHooks
{
    // A shown workflow window of the file on the meter; null when it cannot be opened.
    QWidget* (*open)(const QString& path, CUSM* meter) = nullptr;
    // Adds the window's place and file to its window-configuration element.
    void (*save)(const QWidget* window, xmlNode* element) = nullptr;
    // The window an element describes, shown at its place; null when its file or meter is gone.
    QWidget* (*restore)(const xmlNode* element) = nullptr;
};
void SetWorkflowWindowHooks(const sWorkflowWindowHooks& hooks);

// The workflow module's entry, by this name: prepares the browser engine (before anything
// of it starts) and fills the hooks.
using WorkflowModuleEntry = void (*)(sWorkflowWindowHooks* hooks);
inline constexpr char WORKFLOW_MODULE_ENTRY[] = "QvWorkflowModuleEntry";
// Opens the workflow module from the program's folder once and registers its hooks; true
// when the hooks are there. A module that cannot be opened is reported in a box, each time
// a workflow is asked for.
bool LoadWorkflowModule();
// The folder the module is opened from: the program's own, unless a test sets another
// (empty: the program's own again).
void SetWorkflowModuleFolder(const QString& folder);

// The window of the list's entry on the meter; null for an index outside the list, no
// meter, or without the workflow module.
QWidget* OpenWorkflow(int index, CUSM* meter);
// A workflow window's window-configuration element.
void SaveWorkflowWindow(const QWidget* window, xmlNode* element);
// The window of a "dlgworkflow" element; null when there is none.
QWidget* RestoreWorkflowWindow(const xmlNode* element);
