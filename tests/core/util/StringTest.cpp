/*
 * Pins down the edge cases of the text helpers, mostly through tables of inputs and expected
 * results: splitting, comparing, wildcards, URLs, addresses, shortened texts and file sizes. The
 * cases are independent of one another except for the runtime locale, which the file-size test
 * switches and sets back to 0.
 */
#include "core/platform/RuntimeLocale.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LeadingLines.h"
#include "core/util/StringUtils.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(String, SplitString)
{
    // Pieces are trimmed, and a separator at the end yields an empty last piece. Blank text yields
    // no piece at all, not one empty piece.
    struct sCase
    {
        QString text;
        QStringList pieces;
    } cases[] = {
        {"a; b ;c", {"a", "b", "c"}},
        {"a;", {"a", ""}},
        {"", {}},
        {" \t\r\n\v\f", {}},
        {"abc", {"abc"}},
        {";", {"", ""}},
        {"a;;b", {"a", "", "b"}},
    };
    for (const sCase& c : cases) {
        // The stale entry shows that the list is replaced, not appended to.
        QStringList pieces{"stale"};
        EXPECT_EQ(SplitString(c.text, u';', pieces), c.pieces.size()) << c.text.toStdString();
        EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
    }
}

TEST(String, SplitInPlace)
{
    // Unlike SplitString, one leading separator is dropped, so ";;" gives two pieces, not three.
    // Only spaces are trimmed: the tab after "b" stays.
    struct sCase
    {
        QString text;
        QStringList pieces;
    } cases[] = {
        {";b", {"b"}},
        {"a;;b", {"a", "", "b"}},
        {" a ; b\t", {"a", "b\t"}},
        {";;", {"", ""}},
        {"", {}},
        {"a;", {"a", ""}},
    };
    for (const sCase& c : cases) {
        QList<QStringView> views;
        EXPECT_EQ(SplitInPlace(c.text, u';', views), c.pieces.size()) << c.text.toStdString();
        QStringList pieces;
        for (QStringView v : views)
            pieces << v.toString();
        EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
    }
}

TEST(String, Comparisons)
{
    EXPECT_TRUE(StartsWith(u"abc", u""));
    EXPECT_FALSE(StartsWith(u"abc", u"A"));
    EXPECT_TRUE(StartsWithA("abc", "ab"));
    EXPECT_TRUE(EndsWith(u"file.CSV", u".CSV"));
    EXPECT_FALSE(EndsWith(u"file.CSV", u".csv"));
    EXPECT_TRUE(EndsWithNoCase(u"file.CSV", u".csv"));

    EXPECT_EQ(StrStrNoCase(u"xABCx", u"abc"), 1);
    // An empty search text is never found here, although StartsWith accepts an empty prefix.
    EXPECT_EQ(StrStrNoCase(u"xABCx", u""), -1);
    // Case is ignored for ASCII letters only, so umlauts must match exactly.
    EXPECT_EQ(StrStrNoCase(u"Ä", u"ä"), -1);
    EXPECT_EQ(StrStrNoCase(u"aä", u"Ä"), -1);
    EXPECT_EQ(StrStrNoCase(u"ab", u"abc"), -1);

    EXPECT_EQ(FindStringInList(u"b", {"a", "b", "b"}), 1);
    EXPECT_EQ(FindStringInList(u"B", {"a", "b"}), -1);

    EXPECT_EQ(GetMonthAbbrev(0), "Jan");
    EXPECT_EQ(GetMonthAbbrev(11), "Dec");
    // A month outside 0 to 11 falls back to January.
    EXPECT_EQ(GetMonthAbbrev(12), "Jan");
    EXPECT_EQ(GetMonthAbbrev(-1), "Jan");

    // The tab wins although a comma stands before it; a comma alone is no separator and gives the
    // null character.
    EXPECT_EQ(FindCsvSeparator(u"a,b\tc;d"), QChar(u'\t'));
    EXPECT_EQ(FindCsvSeparator(u"a,b"), QChar(0));
}

TEST(String, Wildcards)
{
    // Matching is case-sensitive and covers the whole name; "?" needs exactly one character, and
    // brackets are plain characters.
    struct sCase
    {
        const char16_t *pattern, *name;
        bool match;
    } cases[] = {
        {u"*", u"", true},           {u"*.pdf", u"a.pdf", true},  {u"*.pdf", u"a.pdf.txt", false},
        {u"a?c", u"abc", true},      {u"a?c", u"ac", false},      {u"*a*b", u"xaxxb", true},
        {u"[1]", u"1", false},       {u"[1]", u"[1]", true},      {u"A*", u"abc", false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match)
            << QString::fromUtf16(c.pattern).toStdString() << " " << QString::fromUtf16(c.name).toStdString();
}

TEST(String, UrlsAndAddresses)
{
    EXPECT_EQ(UrlDecode(u"a+b%41"), "a bA");
    EXPECT_EQ(UrlDecode(u"x%2"), "x%2");
    // Two characters after "%" that are no hex digits become a null character, whereas the cut-off
    // escape above stays as it is.
    EXPECT_EQ(UrlDecode(u"%4a%4A%zz"), QString("JJ") + QChar(0));
    // Escapes are decoded byte by byte into one character each, so a UTF-8 pair comes out as two
    // characters.
    EXPECT_EQ(UrlDecode(u"%C3%BC"), QString::fromLatin1("\xC3\xBC"));
    EXPECT_TRUE(IsNotUrl(u"help/page.html"));
    EXPECT_FALSE(IsNotUrl(u"https://example.org"));
    EXPECT_EQ(PathToUrl("/tmp/a b.html"), "file:///tmp/a%20b.html");
    EXPECT_EQ(PathToUrl(""), "");

    // The last number may be neither 0 nor 255. Blanks are accepted before a number but not after
    // the address.
    struct sCase
    {
        const char16_t* text;
        bool valid;
    } cases[] = {
        {u"192.168.0.254", true}, {u"0.0.0.1", true},       {u"192.168.0.255", false},
        {u"0.0.0.0", false},      {u"1.2.3", false},        {u"1.2.3.4x", false},
        {u"1.2.3.4 ", false},     {u" 1. 2.3.4", true},     {u"99999999999.1.1.1", false},
        {u"-1.2.3.4", false},     {u"", false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(IsValidIpAddress(c.text), c.valid) << QString::fromUtf16(c.text).toStdString();
}

// What a window shows of a long text: at most three lines of at most five characters here.
TEST(String, LeadingLinesAndHowManyMore)
{
    // A line feed at the end opens no further line: five lines ending in one leave 2 beyond the
    // three shown. Line breaks keep their own form, and a cut line gets its ellipsis before the
    // break.
    const struct
    {
        QString text;
        QString shown;
    } cases[] = {
        {"a\r\nb\nc", "a\r\nb\nc"},
        {"a\nb\nc\n", "a\nb\nc\n"},
        {"a\nb\nc\nd", "a\nb\nc\n… und 1 weitere Zeilen"},
        {"a\r\nb\r\nc\r\nd\r\ne\r\n", "a\r\nb\r\nc\r\n… und 2 weitere Zeilen"},
        {"123456789\r\nb", "12345…\r\nb"},
        {QString(1 << 20, u'x'), "xxxxx…"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingLines(c.text, 3, 5), c.shown) << c.text.left(40).toStdString();
}

TEST(String, FileSizesAsPeopleReadThem)
{
    EXPECT_EQ(FileSizeText(0), "0 KB");
    // Sizes in KB are rounded up, so one byte already shows as 1 KB.
    EXPECT_EQ(FileSizeText(1), "1 KB");
    EXPECT_EQ(FileSizeText(256 * 1024 + 1), "257 KB");
    SelectRuntimeLocale(1);
    // 100 KB is 0.098 MB, shown as one decimal with the locale's decimal sign.
    EXPECT_EQ(FileSizeText(50 * 1024 * 1024 + 100 * 1024), "50.1 MB");
    SelectRuntimeLocale(0);
    EXPECT_EQ(FileSizeText(50 * 1024 * 1024 + 100 * 1024), "50,1 MB");
}
