/*
 * Turns formatted text, raw bytes and times into what a crash handler can write to a file. FormatV
 * does the formatting for both entry points: CrashSprintf aims it at the caller's buffer,
 * CrashLogPrintf at the shared log buffer. Text in the shared buffer stays UTF-8 until
 * CrashLogFlush passes it through WriteUtf16 to CrashWriteAll. A log therefore needs a last
 * CrashLogFlush before its file is closed, or its tail stays in memory. The shared buffer has no
 * lock, so one writer at a time must use it.
 */
#include "core/app/crash/CrashLog.h"

#include <cstdarg>
#include <cstring>
#include <unistd.h>

namespace {

// CrashLogPrintf flushes before it formats, so a call starts with at most 7168 bytes waiting and
// has at least 8192 free. Text beyond the free room is cut off.
constexpr std::size_t LOG_BUFFER_SIZE = CRASH_LOG_FLUSH_AT + 8192;
char g_logBuffer[LOG_BUFFER_SIZE];
std::size_t g_logLength = 0;

// Where formatted text goes: a bounded buffer that keeps one byte for the terminator.
struct sSink
{
    char* out;
    std::size_t size;
    std::size_t length = 0;

    void Put(char c)
    {
        // Characters past the limit are dropped without an error, and length stops at size - 1,
        // where CrashSprintf puts the terminator.
        if (length + 1 < size)
            out[length++] = c;
    }
    void Put(const char* text, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Put(text[i]);
    }
};

// Digits of a number, least significant first; returns their count.
int Digits(unsigned long long value, unsigned base, char* digits)
{
    int count = 0;
    // The body runs once even for zero, which gives "0" rather than an empty text. A 64-bit value
    // needs at most 20 decimal digits, so callers' 24 bytes are enough.
    do {
        const unsigned d = static_cast<unsigned>(value % base);
        digits[count++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value != 0);
    return count;
}

// The sign counts towards the width and goes before zeros but after spaces: -5 in width 4 becomes
// "-005" or "  -5". Left alignment overrides zero filling.
void PutPadded(sSink& sink, const char* text, std::size_t length, bool left, bool zero, std::size_t width,
               bool negative)
{
    const std::size_t total = length + (negative ? 1 : 0);
    const std::size_t pad = width > total ? width - total : 0;
    if (!left && !zero)
        for (std::size_t i = 0; i < pad; ++i)
            sink.Put(' ');
    if (negative)
        sink.Put('-');
    if (!left && zero)
        for (std::size_t i = 0; i < pad; ++i)
            sink.Put('0');
    sink.Put(text, length);
    if (left)
        for (std::size_t i = 0; i < pad; ++i)
            sink.Put(' ');
}

void FormatV(sSink& sink, const char* format, va_list args)
{
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            sink.Put(*p);
            continue;
        }
        ++p;
        bool left = false, zero = false;
        // Flags come before the width, so in "%02lld" the 0 is the flag and the 2 is the width.
        for (; *p == '-' || *p == '0'; ++p)
            (*p == '-' ? left : zero) = true;
        std::size_t width = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            width = width * 10 + static_cast<std::size_t>(*p - '0');
        // The count of l's picks the type that va_arg reads. It must match the argument passed, or
        // the later arguments are read wrongly too.
        int longs = 0;
        for (; *p == 'l'; ++p)
            ++longs;
        char digits[24];
        switch (*p) {
        case 'd': {
            const long long v = longs >= 2 ? va_arg(args, long long) : longs == 1 ? va_arg(args, long) : va_arg(args, int);
            // Negating in unsigned arithmetic also works for the smallest long long, whose
            // positive value does not fit the signed type.
            const unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
            const int n = Digits(magnitude, 10, digits);
            char text[24];
            for (int i = 0; i < n; ++i)
                text[i] = digits[n - 1 - i];
            PutPadded(sink, text, static_cast<std::size_t>(n), left, zero, width, v < 0);
            break;
        }
        case 'u':
        case 'x': {
            const unsigned long long v = longs >= 2  ? va_arg(args, unsigned long long)
                                         : longs == 1 ? va_arg(args, unsigned long)
                                                      : va_arg(args, unsigned);
            const int n = Digits(v, *p == 'x' ? 16 : 10, digits);
            char text[24];
            for (int i = 0; i < n; ++i)
                text[i] = digits[n - 1 - i];
            PutPadded(sink, text, static_cast<std::size_t>(n), left, zero, width, false);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            if (!s)
                s = "(null)";
            PutPadded(sink, s, std::strlen(s), left, false, width, false);
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            PutPadded(sink, &c, 1, left, false, width, false);
            break;
        }
        case '%':
            sink.Put('%');
            break;
        // A format that ends right after '%' also lands here, which keeps the loop from stepping
        // past the terminator.
        default:
            return; // a broken format ends the text rather than reading wrong arguments
        }
    }
}

} // namespace

// Unlike snprintf, the result is the length stored, not the length the full text would need. A
// result of size - 1 may therefore mean that text was cut, which MakeCrashFolder takes as failure.
std::size_t CrashSprintf(char* out, std::size_t size, const char* format, ...)
{
    if (size == 0)
        return 0;
    sSink sink{out, size};
    va_list args;
    va_start(args, format);
    FormatV(sink, format, args);
    va_end(args);
    out[sink.length] = '\0';
    return sink.length;
}

void CrashLogPrintf(int fd, const char* format, ...)
{
    if (g_logLength > CRASH_LOG_FLUSH_AT)
        CrashLogFlush(fd);
    // Each call appends behind the pending text. No terminator is stored, as g_logLength alone
    // marks the end.
    sSink sink{g_logBuffer + g_logLength, LOG_BUFFER_SIZE - g_logLength};
    va_list args;
    va_start(args, format);
    FormatV(sink, format, args);
    va_end(args);
    g_logLength += sink.length;
}

void CrashWriteAll(int fd, const void* data, std::size_t length)
{
    const auto* p = static_cast<const char*>(data);
    // write may take only part of the bytes, so the rest is offered again. A result of 0 also ends
    // the loop, which could otherwise spin forever.
    while (length > 0) {
        const ssize_t n = write(fd, p, length);
        if (n <= 0)
            return;
        p += n;
        length -= static_cast<std::size_t>(n);
    }
}

void CrashLogFlush(int fd)
{
    WriteUtf16(fd, g_logBuffer, g_logLength);
    // The buffer is emptied even if the write failed, so that later calls have room again.
    g_logLength = 0;
}

void WriteUtf16(int fd, const char* text, std::size_t length)
{
    char out[2048];
    std::size_t used = 0;
    // Stores one UTF-16 unit, low byte first, and empties the 2048-byte buffer when no whole unit
    // fits.
    auto put = [&](unsigned unit) {
        if (used + 2 > sizeof out) {
            CrashWriteAll(fd, out, used);
            used = 0;
        }
        out[used++] = static_cast<char>(unit & 0xFF);
        out[used++] = static_cast<char>(unit >> 8);
    };
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char lead = s[i];
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character. For E2 82 AC, extra is 2 and cp grows from 0x2 to 0x82 to 0x20AC.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        unsigned cp = extra == 0 ? lead : extra == 1 ? lead & 0x1Fu : extra == 2 ? lead & 0x0Fu : lead & 0x07u;
        // A character cut off by the end of the text counts as invalid, so nothing past length is
        // read.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < length;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((s[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + static_cast<std::size_t>(k)] & 0x3Fu);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            put(0xFFFD);
            // Only one byte is skipped, so a valid character right after the bad byte is still
            // found.
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // Values above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, which gives D83D and
        // DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    CrashWriteAll(fd, out, used);
}

sCrashTime CrashLocalTime(std::time_t seconds, long utcOffset)
{
    const long long local = static_cast<long long>(seconds) + utcOffset;
    long long days = local / 86400;
    long long rest = local % 86400;
    // Division rounds towards zero, so times before 1970 need a step back: -1 becomes day -1 with
    // 86399 seconds, the last second of 1969.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    const long long z = days + 719468;
    // An era is 400 years or 146097 days. Years start on 1 March here, which puts the leap day at
    // the end. For day 0, z is 719468, era 4, doe 135080, yoe 369 and doy 306.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February of the next calendar
    // year. A doy of 306 gives mp 10, hence 1 January, and the year 369 + 1600 + 1 = 1970.
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day, rest / 3600, rest / 60 % 60, rest % 60};
}

void FormatFileTimeText(char* out, std::size_t size, std::time_t seconds, long utcOffset)
{
    const sCrashTime t = CrashLocalTime(seconds, utcOffset);
    CrashSprintf(out, size, "%lld/%lld/%lld %02lld:%02lld:%02lld", t.month, t.day, t.year, t.hour, t.minute, t.second);
}

// The result points into path and lives as long as it does. A path ending in '/' gives an empty
// text.
const char* GetFilePart(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}
