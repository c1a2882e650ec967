/*
 * Compares two sets of limits through the key tables, so a limit missing there is not compared.
 */
#include "core/meter/values/UsmLimits.h"

#include <cstring>

bool sUsmLimits::Differs(const sUsmLimits& other) const
{
    for (const auto& key : USM_LIMIT_KEYS) {
        // Comparing bytes tells 0.0 from -0.0 and finds identical NaNs equal.
        if (std::memcmp(&(this->*key.field), &(other.*key.field), sizeof(double)) != 0)
            return true;
    }
    for (const auto& key : USM_LIMIT_FLAG_KEYS) {
        if (this->*key.field != other.*key.field)
            return true;
    }
    return false;
}
