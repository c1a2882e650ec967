/*
 * Checks conversion between wide text and code pages, including input that cannot be converted and
 * the ANSI page chosen by the runtime locale.
 */
#include "core/platform/RuntimeLocale.h"
#include "core/util/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, InvalidBytesBecomeReplacementCharacters)
{
    // 0x98 is unassigned in Windows-1251; a lone lead byte is not UTF-8.
    EXPECT_EQ(CodePageToWide("a\x98" "b", 1251), QString::fromUtf8("a\xEF\xBF\xBD" "b"));
    EXPECT_EQ(CodePageToWide("a\xC3", CP_UTF8), QString::fromUtf8("a\xEF\xBF\xBD"));
    EXPECT_EQ(CodePageToWide("", 1251), QString());
    // An unknown code page gives an empty string.
    EXPECT_EQ(CodePageToWide("abc", 99999), QString());
}

TEST(CodePage, UnconvertibleCharactersAndBrokenSurrogates)
{
    bool used = false;
    EXPECT_EQ(WideToCodePage(u"aЖb", 1252, 0, &used), QByteArray("a?b"));
    EXPECT_TRUE(used);
    // The surrogate pair is one character and yields one substitute; the lone half yields the
    // second.
    const char16_t pairAndLone[] = {u'a', 0xD83D, 0xDE00, 0xD800, u'b', 0};
    EXPECT_EQ(WideToCodePage(pairAndLone, 1252, '_', &used), QByteArray("a__b"));
    EXPECT_EQ(WideToCodePage(u"Ж", 437, 0, &used), QByteArray("?"));
    EXPECT_EQ(WideToCodePage(u"ä", 437, 0, &used), QByteArray("\x84"));
    // The flag was true after the call before last, so each call has to reset it.
    EXPECT_FALSE(used);
}

TEST(CodePage, AnsiFollowsTheRuntimeLocale)
{
    SelectRuntimeLocale(2);
    EXPECT_EQ(ResolveCodePage(CP_ACP), 1251);
    EXPECT_EQ(WideToAnsi(u"Ж"), QByteArray("\xC6"));
    SelectRuntimeLocale(0);
    // The thread's ANSI page follows the runtime locale too.
    EXPECT_EQ(ResolveCodePage(CP_THREAD_ACP), 1252);
    EXPECT_EQ(WideToAnsi(u"Ж"), QByteArray("?"));
    EXPECT_EQ(Utf8ToWide(WideToUtf8(u"Ж€")), QString::fromUtf8("Ж€"));
}
