#pragma once
// A meter's removal from the site, as the broadcast of the changed meter list carries it
// (its lParam). The broadcast comes while the meter still exists: each window bound to it
// lets go of it then, closing or keeping its work without a meter, never taking another
// meter in its place, and adds itself here; the user is told once the meter is gone. A
// meter that a loaded site file gives another name (an import) counts as removed for the
// windows: the file puts another meter in its place. Any other change of the list carries
// none.
#include <QString>
#include <QStringList>
#include <cstdint>

class CUSM;

struct sMeterRemoval
{
    const CUSM* meter = nullptr;
    QString meterName;
    QStringList closed;  // windows that closed with their meter
    QStringList unbound; // windows that stay open, bound to no meter until the user chooses one

    std::intptr_t AsParam() { return reinterpret_cast<std::intptr_t>(this); }
    // What the user is told: empty when no window was bound to the meter.
    QString Text() const;
};

// The removal a list change carries; null for any other change of the list.
inline sMeterRemoval* MeterRemovalOf(std::intptr_t lParam)
{
    return reinterpret_cast<sMeterRemoval*>(lParam);
}

// Whether a window bound to the meter lets go of it at this change of the list: the meter
// left the site, or is the one removed. False for a window bound to none.
bool LetsGoOf(const CUSM* meter, const sMeterRemoval* removal);
