#pragma once
// Meter times: a meter counts seconds since 1970 of its own wall clock, without time zone.
// Shown and entered as those wall-clock figures.
#include <QString>
#include <cstdint>

// ISO "yyyy-MM-dd HH:mm:ss" for files, else the runtime locale's short date and time.
QString FormatMeterTime(std::int64_t seconds, bool iso);
bool ParseMeterTime(const QString& text, bool iso, std::int64_t* seconds);
// The program's "now" as meter seconds (local wall clock).
std::int64_t MeterTimeNow();
