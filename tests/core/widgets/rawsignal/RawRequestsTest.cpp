// The raw-signal chart's pending reads: completions of reads that are no longer pending
// (the display was cleared) are dropped, and a cycle knows how its reads went.
#include "core/widgets/rawsignal/RawRequests.h"

#include <gtest/gtest.h>

namespace {

TEST(RawRequests, LateCompletionsAfterAClearAreDropped)
{
    CRawRequests requests;
    const int a = requests.Add(0);
    const int b = requests.Add(0); // a second read of the same path has a buffer of its own
    EXPECT_NE(a, b);
    EXPECT_NE(requests.BufferOf(a), requests.BufferOf(b));
    EXPECT_EQ(requests.Outstanding(), 2);
    requests.Clear();
    EXPECT_EQ(requests.Outstanding(), 0);

    // A completion posted before the clear arrives after it.
    EXPECT_FALSE(requests.Complete(a, true).has_value());
    EXPECT_EQ(requests.BufferOf(b), nullptr);
    EXPECT_EQ(requests.PathOf(b), -1);

    // New reads never reuse the cookie of a dropped one.
    const int c = requests.Add(3);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    const auto read = requests.Complete(c, true);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->path, 3);
    EXPECT_FALSE(requests.Complete(c, true).has_value()); // only once
}

TEST(RawRequests, ACycleCountsItsReadsUntilNoneIsPending)
{
    CRawRequests requests;
    const int a = requests.Add(0), b = requests.Add(1), c = requests.Add(2);
    requests.Complete(a, true);
    requests.Complete(b, false);
    EXPECT_EQ(requests.Outstanding(), 1);
    requests.Complete(c, true);
    EXPECT_EQ(requests.Outstanding(), 0);
    EXPECT_EQ(requests.CycleSucceeded(), 2);
    EXPECT_EQ(requests.CycleFailed(), 1);

    // The next read starts a new cycle.
    requests.Complete(requests.Add(0), false);
    EXPECT_EQ(requests.CycleSucceeded(), 0);
    EXPECT_EQ(requests.CycleFailed(), 1);
}

} // namespace
