// The seconds of a recording without data from the meter: a silent second is one in which
// none of the meter's own cyclic values has a value, whatever the computed ones carry and
// whether a value the firmware never gives is missing.
#include "core/inspection/procedure/RecordingGaps.h"
#include "core/tables/LogTestSupport.h"

namespace {

constexpr int SECONDS = 12;

using RecordingGapsTest = LogTest;

TEST_F(RecordingGapsTest, CountsTheSecondsInWhichTheMeterGaveNoValueAtAll)
{
    const auto computed = [this](int slot) { return m_meter.GetValueStore()->Slot(slot).computed; };
    const struct
    {
        const char* name;
        std::function<bool(int slot, int age)> missing;
        int expected;
    } cases[] = {
        {"every value present", [](int, int) { return false; }, 0},
        {"silent for three seconds, the computed values averaging over them",
         [&](int slot, int age) { return !computed(slot) && age >= 4 && age < 7; }, 3},
        {"one value the firmware never gives", [](int slot, int) { return slot == SLOT_VK0; }, 0},
        {"silent throughout", [](int, int) { return true; }, SECONDS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillHistory(SECONDS, [&](int slot, int age) { return c.missing(slot, age) ? NO_VALUE : PlainSample(slot, age); });
        EXPECT_EQ(SecondsWithoutData(*m_meter.GetValueStore()), c.expected);
    }
}

} // namespace
