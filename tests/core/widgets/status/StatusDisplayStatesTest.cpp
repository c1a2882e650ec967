// The six states of the status display.
#include "core/meter/usm/UsmSettings.h"
#include "core/ui/images/PngIds.h"
#include "core/widgets/status/StatusDisplayStates.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Checks how measured values and limits become one of four states, and which icon stands for each.
// AllUsed switches on the limit groups these tests need and leaves the limit values at their
// defaults; the tests then switch off or change single ones. Where several values feed one state
// the worst decides, and a missing value outranks even an alarm.
sUsmLimits AllUsed()
{
    sUsmLimits limits;
    limits.sosUsed = limits.snrUsed = limits.swirlUsed = limits.profileFactorUsed = limits.symmetryUsed = true;
    return limits;
}

TEST(StatusDisplayStatesTest, SpeedOfSound)
{
    const sUsmLimits used = AllUsed(); // warning 2 %, alarm 5 %
    // Comparisons with NaN are false, so the limits alone would let a NaN mean pass as OK; it has
    // to be caught like NO_VALUE.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double cm;
        std::vector<double> c;
        bool limitsUsed;
        EDiagState expected;
        const char* why;
    } cases[] = {
        {400, {400, 401, 399}, true, DIAG_OK, "all close"},
        {400, {400, 410, 399}, true, DIAG_WARNING, "2.5 % off"},
        {400, {400, 380, 399}, true, DIAG_WARNING, "exactly 5 % below: the comparison is strict"},
        {400, {400, 379, 399}, true, DIAG_ALARM, "more than 5 % below"},
        {400, {400, 380, 399}, false, DIAG_OK, "limits not used"},
        {400, {400, 401, NO_VALUE, 400, 400, 400}, true, DIAG_NO_DATA, "one path missing, others fine"},
        {NO_VALUE, {400, 400, 400}, true, DIAG_NO_DATA, "mean missing"},
        {nan, {400, 400, 400}, true, DIAG_NO_DATA, "mean NaN"},
        {0, {400, 400, 400}, true, DIAG_OK, "mean 0: deviation 0"},
    };
    for (const auto& c : cases) {
        // A fresh copy per case, so that switching the limit off in one does not reach the next.
        // The deviation is relative to the mean: 410 against 400 is 10 / 400 = 2.5 %, and 379 is
        // 21 / 400 = 5.25 %.
        sUsmLimits limits = used;
        limits.sosUsed = c.limitsUsed;
        EXPECT_EQ(SosState(c.cm, c.c, limits), c.expected) << c.why;
    }
}

TEST(StatusDisplayStatesTest, SnrSwirlAndAgc)
{
    const sUsmLimits limits = AllUsed();
    const std::vector<double> good = {30, 30, 30};
    EXPECT_EQ(SnrState(good, good, limits), DIAG_OK);
    EXPECT_EQ(SnrState(good, std::vector<double>{30, 19, 30}, limits), DIAG_WARNING);
    // The two lists are judged together: the 14 in the first is an alarm and beats the 19 in the
    // second, which is only a warning.
    EXPECT_EQ(SnrState(std::vector<double>{14, 30, 30}, std::vector<double>{30, 19, 30}, limits), DIAG_ALARM);
    // The same alarm gives way once a value is missing in the other list.
    EXPECT_EQ(SnrState(std::vector<double>{14, 30, 30}, std::vector<double>{30, NO_VALUE, 30}, limits), DIAG_NO_DATA);
    EXPECT_EQ(SnrState(std::vector<double>{20, 20, 20}, good, limits), DIAG_OK); // strict

    EXPECT_EQ(SwirlState(std::vector<double>{1, -20, 2}, limits), DIAG_ALARM); // -20 counts by its size
    EXPECT_EQ(SwirlState(std::vector<double>{1, -12, 2}, limits), DIAG_WARNING);
    EXPECT_EQ(SwirlState(std::vector<double>{1, 15, 2}, limits), DIAG_WARNING); // at the alarm limit
    EXPECT_EQ(SwirlState(std::vector<double>{1, NO_VALUE, 2}, limits), DIAG_NO_DATA);

    EXPECT_EQ(AgcStatusState(0), DIAG_OK);
    EXPECT_EQ(AgcStatusState(1), DIAG_WARNING);
    EXPECT_EQ(AgcStatusState(2), DIAG_ALARM);
    // A value outside 0 to 2 is reported as no data, not as an alarm.
    EXPECT_EQ(AgcStatusState(3), DIAG_NO_DATA);

    EXPECT_EQ(StatusDisplayIcon(DIAG_OK), IDP_STATE_OK);
    EXPECT_EQ(StatusDisplayIcon(DIAG_WARNING), IDP_STATE_WARNING);
    EXPECT_EQ(StatusDisplayIcon(DIAG_ALARM), IDP_STATE_ALARM);
    EXPECT_EQ(StatusDisplayIcon(DIAG_NO_DATA), IDP_STATE_NODATA);
}

TEST(StatusDisplayStatesTest, Profile)
{
    const sUsmLimits used = AllUsed(); // PF 1.11 ± 0.2 / 0.3, SYM 1.0 ± 0.2 / 0.3
    sUsmLimits noWarning = used;
    // Zero switches the warning off. Taken as a real limit it would flag 1.35, which is 0.24 off
    // target.
    noWarning.profileFactorDeviationWarning = 0.0;
    const struct
    {
        double pf, sym;
        // A pointer, so that a case can pick either of the two limit sets above.
        const sUsmLimits* limits;
        EDiagState expected;
        const char* why;
    } cases[] = {
        {1.11, 1.0, &used, DIAG_OK, "on target"},
        {1.35, 1.0, &used, DIAG_WARNING, "PF 0.24 off"},
        {1.50, 1.0, &used, DIAG_ALARM, "PF 0.39 off"},
        {1.11, 0.75, &used, DIAG_WARNING, "symmetry 0.25 off"},
        {1.35, 0.6, &used, DIAG_ALARM, "symmetry alarm beats PF warning"},
        {0.0, 1.0, &used, DIAG_OK, "PF of 0 is normal"},
        {1.11, 0.0, &used, DIAG_OK, "symmetry of 0 leaves the state"},
        {1.35, 1.0, &noWarning, DIAG_OK, "warning deviation 0 never warns"},
        {NO_VALUE, 1.0, &used, DIAG_NO_DATA, "PF missing"},
        {1.50, NO_VALUE, &used, DIAG_NO_DATA, "symmetry missing beats a PF alarm"},
    };
    // Zero is a special value here: by plain arithmetic a profile factor of 0 would be 1.11 off
    // target, far past the alarm deviation of 0.3, yet it is expected to be OK.
    for (const auto& c : cases)
        EXPECT_EQ(ProfileState(c.pf, c.sym, *c.limits), c.expected) << c.why;
}

} // namespace
