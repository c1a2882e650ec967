/*
 * Checks the crash log's text helpers against exact results: formatting into a bounded buffer, a
 * time shifted by an offset in seconds, the file name at the end of a path, and text flushed to a
 * file handle as UTF-16.
 */
#include "core/app/crash/CrashLog.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

TEST(CrashLog, SprintfFormatsLikePrintf)
{
    char out[64];
    const auto f = [&out](auto... args) {
        CrashSprintf(out, sizeof out, args...);
        return std::string(out);
    };
    EXPECT_EQ(f("%08x|%x", 0x1234u, 0xdeadbeefu), "00001234|deadbeef");
    EXPECT_EQ(f("%d %d %u", -42, 0, 4000000000u), "-42 0 4000000000");
    // The sign counts towards the width: -7 in five places is -0007.
    EXPECT_EQ(f("%-10lld|%5d|%05d", 123LL, 7, -7), "123       |    7|-0007");
    EXPECT_EQ(f("%016llx %02x%%", 0xFFFFFFFFFFFFFFFFULL, 5u), "ffffffffffffffff 05%");
    EXPECT_EQ(f("[%s][%c]", "ab", 'z'), "[ab][z]");

    char small[6];
    // Six bytes hold five characters and the terminator; the result is the 5 kept, where snprintf
    // would return 8.
    EXPECT_EQ(CrashSprintf(small, sizeof small, "%s", "abcdefgh"), 5u); // cut, always terminated
    EXPECT_STREQ(small, "abcde");
}

TEST(CrashLog, FileTimeTextIsMonthDayYearInLocalTime)
{
    char out[64];
    FormatFileTimeText(out, sizeof out, 0, 0);
    EXPECT_STREQ(out, "1/1/1970 00:00:00");
    const QDateTime at(QDate(2026, 2, 28), QTime(23, 59, 58), QTimeZone::utc());
    // An hour past 23:59:58 on 28 February gives 1 March, as 2026 is no leap year.
    FormatFileTimeText(out, sizeof out, at.toSecsSinceEpoch(), 3600);
    EXPECT_STREQ(out, "3/1/2026 00:59:58");
    FormatFileTimeText(out, sizeof out, at.toSecsSinceEpoch(), -86400 * 365);
    EXPECT_STREQ(out, "2/28/2025 23:59:58");
}

TEST(CrashLog, TextReachesTheFileAsUtf16LittleEndian)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // The clef lies beyond U+FFFF, so it must come out as a surrogate pair.
    const QString text = QStringLiteral("Grüße 𝄞 /tmp");
    const QByteArray utf8 = text.toUtf8() + "\xFF"; // a stray byte becomes U+FFFD
    CrashLogPrintf(file.handle(), "%s", utf8.constData());
    CrashLogFlush(file.handle());
    file.seek(0);
    const QString expected = text + QChar(0xFFFD);
    EXPECT_EQ(file.readAll(), QByteArray(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2));
}

TEST(CrashLog, FilePartFollowsTheLastSlash)
{
    EXPECT_STREQ(GetFilePart("/usr/lib/quorvalent"), "quorvalent");
    EXPECT_STREQ(GetFilePart("quorvalent"), "quorvalent");
    EXPECT_STREQ(GetFilePart("/dir/"), "");
}

} // namespace
