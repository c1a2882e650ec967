#pragma once
// Workflow files as the menu reaches them. Minimal until workflows exist: there are none.
#include <QStringList>

class CUSM;

// The display names of the workflow files found, remembered for OpenWorkflow.
QStringList FindWorkflowFiles();
// Opens a workflow window for the file at that index of the last list.
void OpenWorkflow(int index, CUSM* meter);
