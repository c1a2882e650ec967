/*
 * Steps through a workflow's screens by index, backwards along the visited ones and forwards by
 * the workflow's own order.
 */
#include "core/config/workflow/WorkflowHistory.h"

#include "core/config/workflow/WorkflowFile.h"

int CWorkflowHistory::Back()
{
    if (!CanGoBack())
        return -1;
    // With 0, 2, 5 shown, this leaves 0 and returns 2; showing 2 makes it 0, 2.
    m_screens.pop_back();
    const int previous = m_screens.back();
    m_screens.pop_back();
    return previous;
}

int WorkflowNextScreen(const sWorkflow& workflow, int current)
{
    if (current < 0 || current >= static_cast<int>(workflow.screens.size()))
        return -1;
    const sScreen& screen = workflow.screens[static_cast<std::size_t>(current)];
    if (screen.final)
        return -1;
    const int named = screen.nextScreen.isEmpty() ? -1 : workflow.FindScreen(screen.nextScreen);
    // An unknown name falls back to the following screen.
    return named >= 0 ? named : current + 1;
}
