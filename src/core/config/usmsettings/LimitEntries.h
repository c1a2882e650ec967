#pragma once
// The limits page's entries read into a meter's limits: the 18 numbers in the order of
// the site file's keys (USM_LIMIT_KEYS) and the eight "used" boxes (USM_LIMIT_FLAG_KEYS).
#include "core/meter/values/UsmLimits.h"

#include <QString>
#include <QStringList>
#include <array>
#include <iterator>

constexpr int USM_LIMIT_COUNT = static_cast<int>(std::size(USM_LIMIT_KEYS));
constexpr int USM_LIMIT_ROWS = static_cast<int>(std::size(USM_LIMIT_FLAG_KEYS));

struct sLimitEntries
{
    QStringList numbers;               // USM_LIMIT_COUNT texts, either decimal separator
    std::array<bool, USM_LIMIT_ROWS> used{};
};

// The row of the page (0..7) a number belongs to, and its column: 0 warning, 1 alarm,
// 2 target.
int LimitRow(int index);
int LimitColumn(int index);

// The numbers as the page shows them ("%.2f" with the language's decimal point).
sLimitEntries EntriesOfLimits(const sUsmLimits& limits);

// Stores each number and box that differs from the limits. Returns the index of the first
// text that is no finite number (nothing stored then), else -1; changed tells whether
// anything differed.
int ReadLimitEntries(const sLimitEntries& entries, sUsmLimits& limits, bool* changed);
