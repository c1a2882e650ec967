#include "core/meter/modbus/ReopenPacer.h"

#include <gtest/gtest.h>

namespace {

constexpr int IDLE_MS = 100;

TEST(ReopenPacer, PausesGrowWhileTheMeterNeverAnswersAndEndOnceItDoes)
{
    const struct
    {
        bool answered; // the meter answered on the link before it ended
        int lastsMs;   // from its opening to its end
        int pauseMs;   // from its end to the next opening
    } links[] = {
        {true, 60000, 0},            // a link that worked broke: opened again at once
        {false, 10, IDLE_MS},        // the new one failed at once
        {false, 0, 200},             // and the next could not be opened
        {false, 2000, 400},          // a link that failed only at its time-out counts the same
        {false, 10, 800},
        {false, 10, 1600},
        {false, 10, MB_REOPEN_PAUSE_MAX_MS},
        {false, 10, MB_REOPEN_PAUSE_MAX_MS},
        {true, 30, IDLE_MS - 30},    // the meter is back, and broke again at once
        {false, 10, IDLE_MS},
    };
    CMbReopenPacer pacer;
    std::int64_t now = 5000;
    for (const auto& link : links) {
        ASSERT_TRUE(pacer.Due(now));
        pacer.Opening(now);
        if (link.answered)
            pacer.Answered();
        now += link.lastsMs;
        pacer.Ended(now, IDLE_MS);
        EXPECT_EQ(pacer.Due(now + link.pauseMs - 1), link.pauseMs == 0) << link.pauseMs;
        now += link.pauseMs;
    }
}

TEST(ReopenPacer, ALinkWantedAnewIsOpenedAtOnce)
{
    CMbReopenPacer pacer;
    EXPECT_TRUE(pacer.Due(0));
    for (int i = 0; i < 10; ++i)
        pacer.Ended(1000, IDLE_MS);
    EXPECT_FALSE(pacer.Due(1000 + MB_REOPEN_PAUSE_MAX_MS - 1));
    pacer.Reset();
    EXPECT_TRUE(pacer.Due(1000));
    // The failures before the reset no longer count.
    pacer.Ended(1000, IDLE_MS);
    EXPECT_FALSE(pacer.Due(1000 + IDLE_MS - 1));
    EXPECT_TRUE(pacer.Due(1000 + IDLE_MS));
}

} // namespace
