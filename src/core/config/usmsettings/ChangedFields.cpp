/*
 * Merges a settings page's changes into a record that may have changed meanwhile, comparing each
 * field as shown, as edited and as it is now.
 */
#include "core/config/usmsettings/ChangedFields.h"

#include <cstring>

namespace {

template <typename T> bool Same(const T& a, const T& b) { return a == b; }
// Bit for bit, as the limits compare.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// One field: taken when the page changed it, a clash when it was also changed elsewhere.
template <typename T> void Put(const T& shown, const T& edited, T& now, bool& clash)
{
    if (Same(shown, edited))
        return;
    // Shown 5 and edited 6 clash with a present 7, but not with 5 or 6.
    if (!Same(now, shown) && !Same(now, edited))
        clash = true;
    now = edited;
}

} // namespace

bool PutChangedFields(const sUsmSettings& shown, const sUsmSettings& edited, sUsmSettings& now)
{
    // Fields are merged into a copy, so a clash found late leaves now untouched.
    sUsmSettings merged = now;
    bool clash = false;
    Put(shown.useTcp, edited.useTcp, merged.useTcp, clash);
    Put(shown.unit, edited.unit, merged.unit, clash);
    Put(shown.ipAddress, edited.ipAddress, merged.ipAddress, clash);
    Put(shown.tcpPort, edited.tcpPort, merged.tcpPort, clash);
    // Skipped only when both sides use TCP.
    if (!shown.useTcp || !edited.useTcp)
        Put(shown.comPort, edited.comPort, merged.comPort, clash);
    Put(shown.baudRate, edited.baudRate, merged.baudRate, clash);
    Put(shown.frameFormat, edited.frameFormat, merged.frameFormat, clash);
    Put(shown.charTimeout, edited.charTimeout, merged.charTimeout, clash);
    Put(shown.ignoreSerialNumber, edited.ignoreSerialNumber, merged.ignoreSerialNumber, clash);
    for (const sUsmLimitKey& key : USM_LIMIT_KEYS)
        Put(shown.limits.*key.field, edited.limits.*key.field, merged.limits.*key.field, clash);
    for (const sUsmLimitFlagKey& key : USM_LIMIT_FLAG_KEYS)
        Put(shown.limits.*key.field, edited.limits.*key.field, merged.limits.*key.field, clash);
    if (clash)
        return false;
    now = merged;
    return true;
}
