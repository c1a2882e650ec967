/*
 * Gives the time either from the system or from a pair of stored values, a wall clock and a tick
 * counter, which are set and advanced together. One flag decides for all readers which source
 * counts.
 */
#include "core/platform/Clock.h"

#include <QElapsedTimer>
#include <atomic>

namespace {

std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_fixedMsecs{0};  // ms since the epoch while fixed
std::atomic<std::int64_t> g_fixedTick{0};   // the tick counter while fixed

QElapsedTimer& Monotonic()
{
    // Starts at the first use, so ticks count from then.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer;
}

} // namespace

namespace Clock {

QDateTime Now()
{
    if (g_fixed.load())
        return QDateTime::fromMSecsSinceEpoch(g_fixedMsecs.load());
    return QDateTime::currentDateTime();
}

std::int64_t NowSecs()
{
    if (g_fixed.load())
        return g_fixedMsecs.load() / 1000;
    return QDateTime::currentSecsSinceEpoch();
}

std::int64_t TickMs()
{
    if (g_fixed.load())
        return g_fixedTick.load();
    return Monotonic().elapsed();
}

void SetFixed(const QDateTime& now)
{
    g_fixedTick.store(Monotonic().elapsed());
    g_fixedMsecs.store(now.toMSecsSinceEpoch());
    // Set last, so that a reader who sees the flag also finds both values stored.
    g_fixed.store(true);
}

void Advance(std::int64_t milliseconds)
{
    g_fixedMsecs.fetch_add(milliseconds);
    g_fixedTick.fetch_add(milliseconds);
}

void Release()
{
    g_fixed.store(false);
}

bool IsFixed()
{
    return g_fixed.load();
}

} // namespace Clock
