#pragma once
// The browser settings of a workflow help pane: the pages' own scripts off, the program's
// page script (scan, updates, submit hook) installed in its isolated world.
class CBrowser;

void PrepareWorkflowHelpPane(CBrowser* browser);
