#pragma once
// The program's notion of "now". Everything that samples, stamps or times out asks here,
// so tests can set and advance time instead of sleeping.
#include <QDateTime>
#include <cstdint>

namespace Clock {

// Wall-clock time, local time zone.
QDateTime Now();
// Seconds since 1 January 1970 UTC.
std::int64_t NowSecs();
// A monotonic millisecond counter (like GetTickCount): only differences mean something.
std::int64_t TickMs();

// Test seams: freeze the clock at a moment, move it on, or let it run again.
void SetFixed(const QDateTime& now);
void Advance(std::int64_t milliseconds);
void Release();
bool IsFixed();

} // namespace Clock
