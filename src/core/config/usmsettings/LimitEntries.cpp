/*
 * Turns a meter's limits into page texts and back, and tells where on the page each number stands.
 * Both directions walk USM_LIMIT_KEYS and USM_LIMIT_FLAG_KEYS through member pointers, so an index
 * must mean the same limit in the texts, in the two position tables and in the key table. Reading
 * parses the numbers first and stores afterwards.
 */
#include "core/config/usmsettings/LimitEntries.h"

#include "core/platform/Format.h"
#include "core/util/Numbers.h"

#include <cmath>
#include <cstring>

namespace {

// Per number of USM_LIMIT_KEYS: its row and column on the page.
constexpr int ROWS[USM_LIMIT_COUNT] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7};
// The first pair is swapped: number 0 stands in column 1 and number 1 in column 0, while the other
// rows begin with column 0.
constexpr int COLUMNS[USM_LIMIT_COUNT] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 2, 0, 1, 2};

} // namespace

int LimitRow(int index) { return ROWS[index]; }
int LimitColumn(int index) { return COLUMNS[index]; }

sLimitEntries EntriesOfLimits(const sUsmLimits& limits)
{
    sLimitEntries entries;
    for (const sUsmLimitKey& key : USM_LIMIT_KEYS)
        entries.numbers << Sprintf(u"%.2f", limits.*key.field);
    for (int row = 0; row < USM_LIMIT_ROWS; ++row)
        entries.used[static_cast<std::size_t>(row)] = limits.*USM_LIMIT_FLAG_KEYS[row].field;
    return entries;
}

int ReadLimitEntries(const sLimitEntries& entries, sUsmLimits& limits, bool* changed)
{
    // Parsed values wait here, so a bad text at index 5 returns 5 before numbers 0 to 4 reach the
    // limits; *changed is not written then either.
    double values[USM_LIMIT_COUNT] = {};
    for (int i = 0; i < USM_LIMIT_COUNT; ++i) {
        // A limit of "nan" or "inf" would never compare: no number for the diagnosis.
        if (!ParseDouble(entries.numbers.value(i), values[i]) || !std::isfinite(values[i]))
            return i;
    }
    *changed = false;
    for (int i = 0; i < USM_LIMIT_COUNT; ++i) {
        double& stored = limits.*USM_LIMIT_KEYS[i].field;
        // Compares the bytes, so a typed -0 over a stored 0.0 counts as a change, which != would
        // miss.
        if (std::memcmp(&stored, &values[i], sizeof(double)) != 0) {
            stored = values[i];
            *changed = true;
        }
    }
    for (int row = 0; row < USM_LIMIT_ROWS; ++row) {
        bool& stored = limits.*USM_LIMIT_FLAG_KEYS[row].field;
        if (stored != entries.used[static_cast<std::size_t>(row)]) {
            stored = entries.used[static_cast<std::size_t>(row)];
            *changed = true;
        }
    }
    return -1;
}
