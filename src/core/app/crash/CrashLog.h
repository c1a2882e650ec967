#pragma once
// The crash log's writer. It runs inside the fatal-signal handler, so everything here is
// async-signal-safe: fixed buffers, no allocation, no locks, only write(2). Texts are
// UTF-8 in the buffer and reach the file as UTF-16LE.
#include <cstddef>
#include <cstdint>
#include <ctime>

// Pending text is written to the file before a call when more than this is waiting.
constexpr std::size_t CRASH_LOG_FLUSH_AT = 7168;

// A small printf: flags '-' and '0', a width, the lengths 'l' and 'll', and the
// conversions d, u, x, s, c and %%. Into a buffer, always terminated; the length written.
std::size_t CrashSprintf(char* out, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Into the log's process-wide buffer, which goes to fd when it runs full.
void CrashLogPrintf(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes what is pending.
void CrashLogFlush(int fd);
// Writes the bytes to fd whole; stops at the first write that fails.
void CrashWriteAll(int fd, const void* data, std::size_t length);
// Writes UTF-8 text to fd as UTF-16LE (invalid bytes become U+FFFD).
void WriteUtf16(int fd, const char* text, std::size_t length);

// A time in seconds since 1970 as a date and a time of day, shifted by the UTC offset in
// seconds (taken before the crash: the time-zone functions are not safe in a handler).
struct sCrashTime
{
    long long year, month, day, hour, minute, second;
};
sCrashTime CrashLocalTime(std::time_t seconds, long utcOffset);

// "month/day/year hh:mm:ss" of such a time.
void FormatFileTimeText(char* out, std::size_t size, std::time_t seconds, long utcOffset);

// The part after the last '/', the whole text when there is none.
const char* GetFilePart(const char* path);
