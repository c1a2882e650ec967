#pragma once
// What a main frame needs of the application: the list of main frames, which a frame
// joins when created and leaves when destroyed. The application implements it.
#include <vector>

class CMainFrame;

class CMainFrameHost
{
public:
    virtual ~CMainFrameHost() = default;
    virtual void AddMainFrame(CMainFrame* frame) = 0;
    virtual void RemoveMainFrame(CMainFrame* frame) = 0;
    virtual std::vector<CMainFrame*> GetMainFrames() const = 0;
};

// The application registers itself while it exists; null before and after.
CMainFrameHost* MainFrameHost();
void SetMainFrameHost(CMainFrameHost* host);
