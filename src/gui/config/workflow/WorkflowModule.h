#pragma once
// Makes the workflow windows available to the program: the browser schemes of their pages
// (before the application object exists) and the hooks through which the menu and the
// window configuration open, save and restore them.
void RegisterWorkflowSchemes();
void RegisterWorkflowWindows();
