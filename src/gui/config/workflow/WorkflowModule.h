#pragma once
// The entry of the workflow module (WORKFLOW_MODULE_ENTRY in gui/config/Workflows.h), which
// the program calls once it has opened the module: the browser engine is prepared before
// anything of it starts, and the hooks through which the menu and the window configuration
// open, save and restore workflow windows are filled.
struct sWorkflowWindowHooks;

extern "C" void QvWorkflowModuleEntry(sWorkflowWindowHooks* hooks);
