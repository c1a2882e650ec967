#pragma once
// What the meter objects and the value server need of the application. The application
// implements it, so the meter subsystem stays free of it.
#include <QString>
#include <cstdint>
#include <vector>

class CUSM;

class CUsmHost
{
public:
    virtual ~CUsmHost() = default;
    virtual QString GetProgramDir() const = 0;
    virtual int GetUserLevel() const = 0;
    // The meters of the site, in list order.
    virtual const std::vector<CUSM*>& GetMeters() const = 0;
    // Writes the site file (an empty path: the loaded site's); a failed write is shown and
    // gives false.
    virtual bool SaveSiteFile(const QString& path = {}) = 0;
    // The program-wide broadcast to every window.
    virtual void SendMessageToAllFrames(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) = 0;
    // The meter answered again after a lost link and was identified anew: what was read of
    // it before may no longer hold (a restarted meter is back at its stored values).
    virtual void MeterIdentifiedAgain(CUSM* meter) = 0;
};

// The application registers itself while it exists; null before and after.
CUsmHost* UsmHost();
void SetUsmHost(CUsmHost* host);
