/*
 * Pins the clock to a given instant, advances it by 2500 ms and checks that seconds, ticks and the
 * full date all follow, then hands it back to the system time.
 */
#include "core/platform/Clock.h"

#include <QTimeZone>
#include <gtest/gtest.h>

TEST(ClockTest, FixedClockMovesOnlyWhenAdvanced)
{
    const QDateTime start(QDate(2027, 3, 5), QTime(10, 0, 0), QTimeZone::utc());
    Clock::SetFixed(start);
    const auto tick = Clock::TickMs();
    EXPECT_EQ(start.toSecsSinceEpoch(), Clock::NowSecs());
    Clock::Advance(2500);
    EXPECT_EQ(start.toSecsSinceEpoch() + 2, Clock::NowSecs());
    EXPECT_EQ(tick + 2500, Clock::TickMs());
    EXPECT_EQ(start.addMSecs(2500), Clock::Now());
    Clock::Release();
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_NEAR(QDateTime::currentSecsSinceEpoch(), Clock::NowSecs(), 2);
}
