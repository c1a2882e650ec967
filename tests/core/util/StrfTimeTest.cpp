// strftime's time forms in each language: the locale's long time form without its time-zone
// part leaves nothing that only set that part off.
#include "core/platform/RuntimeLocale.h"
#include "core/util/StrfTime.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kJuly1Morning2026Utc = 1782895184; // 2026-07-01 08:39:44 UTC

TEST(StrfTime, TimeFormsCarryNoBracketsNorBlanksOfTheLeftOutTimeZone)
{
    CScopedTimeZone zone("UTC");
    const struct
    {
        int language;
        const char* time; // %X
        const char* both; // %c
    } cases[] = {
        {0, "08:39:44", "01.07.26 08:39:44"},
        {1, "8:39:44 AM", "7/1/26 8:39:44 AM"},
        {2, "08:39:44", "01.07.2026 08:39:44"},
        {3, "08:39:44", "1.07.2026 08:39:44"},
        {4, "8:39:44", "1/7/26 8:39:44"},
    };
    for (const auto& c : cases) {
        SelectRuntimeLocale(c.language);
        EXPECT_EQ(FormatStrfTime(u"%X", kJuly1Morning2026Utc).toStdString(), c.time) << c.language;
        EXPECT_EQ(FormatStrfTime(u"%c", kJuly1Morning2026Utc).toStdString(), c.both) << c.language;
        EXPECT_EQ(FormatStrfTime(u"[%X]", kJuly1Morning2026Utc).toStdString(), std::string("[") + c.time + "]")
            << c.language;
    }
    SelectRuntimeLocale(0);
}

} // namespace
