#pragma once
// The screens a workflow window showed, newest last: Back returns to the one shown before
// the current one, however the current one was reached.
#include <vector>

struct sWorkflow;

class CWorkflowHistory
{
public:
    void Push(int screen) { m_screens.push_back(screen); }
    bool CanGoBack() const { return m_screens.size() > 1; }
    // Drops the current screen and the one before it and returns the latter, which showing
    // it pushes again; -1 (nothing dropped) when there is none.
    int Back();
    const std::vector<int>& Screens() const { return m_screens; }

private:
    std::vector<int> m_screens;
};

// The screen Next shows after current: nextscreen's, else the following one; -1 when the
// current screen is final and Next closes the window.
int WorkflowNextScreen(const sWorkflow& workflow, int current);
