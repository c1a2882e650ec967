/*
 * Checks small platform helpers: version and error texts, the warning box, window placement and
 * built-in resources. The error tests set errno or the C locale right before the call, since the
 * results depend on that state of the process. The monitor test passes its own screen lists, so it
 * gives the same results on any display setup.
 */
#include "core/platform/MessageBox.h"
#include "core/util/ErrorText.h"
#include "core/util/Monitor.h"
#include "core/util/Resource.h"
#include "core/util/textids/UtilTextIds.h"
#include "core/util/Version.h"
#include "support/MessageBoxCapture.h"
#include "support/ScopedCLocale.h"
#include "support/ToolRun.h"

#include <QRegularExpression>
#include <cerrno>
#include <gtest/gtest.h>

TEST(Version, TextsFromTheBuild)
{
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(GetModuleVersionText()).hasMatch());
    EXPECT_EQ(GetModuleVersionText("libother.so"), "");
    EXPECT_FALSE(GetVersionInfoString({}, "LegalCopyright").isEmpty());
    EXPECT_EQ(GetVersionInfoString({}, "NoSuchEntry"), "");
    EXPECT_EQ(GetVersionInfoString("libother.so", "LegalCopyright"), "");

    // The revision is the commit count of the checkout the tests were built from.
    const sRunResult git = RunProgram("git", {"-C", QStringLiteral(QV_SOURCE_DIR), "rev-list", "--count", "HEAD"});
    const QString count = git.Text().trimmed();
    bool number = false;
    GetRevisionText().toUInt(&number);
    EXPECT_TRUE(number);
    if (git.exitCode == 0) {
        // One commit less is allowed: with 120 commits in the checkout, a build that says 119
        // still passes. Where git fails, only the number format is checked.
        EXPECT_GE(GetRevisionText().toUInt(), count.toUInt() - 1);
    }
}

TEST(ErrorText, SystemSocketAndUnknownCodes)
{
    // Two different numbers may share a text, as ECONNREFUSED and 10061 do; a code without a text,
    // negative ones included, shows its number.
    struct sCase
    {
        int code;
        const char* text;
    } cases[] = {
        {ECONNREFUSED, "Connection refused"},
        {ENOENT, "No such file or directory"},
        {10061, "Connection refused"},
        {11001, "No such host is known"},
        {99999, "Error 99999"},
        {-5, "Error -5"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(GetErrorText(c.code), c.text) << c.code;
    errno = EACCES;
    EXPECT_EQ(GetLastErrorText(), "Permission denied");
}

// On a desktop whose C library speaks Polish the system's texts stay the program's: the
// English ones, and Qt's words where Qt translates them by the program's language.
TEST(ErrorText, TextsFollowNoDesktopLanguage)
{
    const CScopedCLocale desktop(DECIMAL_COMMA_LOCALE);
    QV_REQUIRE_C_LOCALE(desktop, DECIMAL_COMMA_LOCALE);
    EXPECT_EQ(GetErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(FileErrorText(ELOOP), "Too many levels of symbolic links");
    EXPECT_EQ(FileErrorText(ETXTBSY), "Text file busy");
    EXPECT_EQ(FileErrorText(ENOENT), qt_error_string(ENOENT));
}

TEST(ErrorText, WarningWithTheLastError)
{
    CMessageBoxCapture boxes;
    errno = ENOENT;
    ShowLastErrorMessage("/x/y.csv", IDS_FILE_IS_OPEN);
    // With errno at 0 there is no system text to add, so the second box must lack the "\r" that
    // sets off the error line in the first.
    errno = 0;
    ShowLastErrorMessage("/x/z.csv", IDS_FILE_IS_OPEN);
    ASSERT_EQ(boxes.texts.size(), 2);
    for (const unsigned type : boxes.types)
        EXPECT_EQ(type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_TRUE(boxes.texts[0].contains("/x/y.csv"));
    EXPECT_TRUE(boxes.texts[0].endsWith("\rNo such file or directory"));
    EXPECT_TRUE(boxes.texts[1].contains("/x/z.csv"));
    EXPECT_FALSE(boxes.texts[1].contains(u'\r'));
}

TEST(Monitor, FitRectToMonitor)
{
    const QList<QRect> one{QRect(0, 0, 1920, 1080)};
    // The size is settled before the position: at least 440x280, at most the monitor. Then the
    // rectangle is pushed inside, so a 500x300 one at 1800,1000 moves to 1920-500=1420 and
    // 1080-300=780. Centring rounds down: (1920-1001)/2 gives 459.
    struct sCase
    {
        QRect rect;
        bool centre;
        QRect expected;
    } cases[] = {
        {QRect(100, 50, 2000, 1500), false, QRect(0, 0, 1920, 1080)},
        {QRect(10, 20, 100, 100), false, QRect(10, 20, 440, 280)},
        {QRect(10, 20, 100, 100), true, QRect(740, 400, 440, 280)},
        {QRect(1800, 1000, 500, 300), false, QRect(1420, 780, 500, 300)},
        {QRect(-50, -20, 500, 300), false, QRect(0, 0, 500, 300)},
        {QRect(5000, 5000, 500, 300), false, QRect(1420, 780, 500, 300)},
        {QRect(0, 0, 1001, 301), true, QRect(459, 389, 1001, 301)},
    };
    for (const sCase& c : cases) {
        QRect rect = c.rect;
        FitRectToMonitor(rect, 440, 280, c.centre, one);
        EXPECT_EQ(rect, c.expected) << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x" << c.rect.height();
    }

    // Two monitors side by side: the one overlapped most is taken.
    const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // Widened to the minimum of 440, it would end past 3200, the second monitor's right edge, so
    // it moves left to 2760.
    QRect rect(3000, 100, 400, 300);
    FitRectToMonitor(rect, 440, 280, false, two);
    EXPECT_EQ(rect, QRect(2760, 100, 440, 300));
    // 120 columns lie on the first monitor and 1280 on the second, which wins; the width is cut to
    // 1280 and the top becomes (1024-900)/2=62.
    rect = QRect(1800, 0, 1500, 900);
    FitRectToMonitor(rect, 0, 0, true, two);
    EXPECT_EQ(rect, QRect(1920, 62, 1280, 900));

    EXPECT_TRUE(IsRectOffScreen(QRect(5000, 0, 10, 10), two));
    // Column 3199 is the last one on the second monitor, so a single shared column is enough to
    // count as on screen.
    EXPECT_FALSE(IsRectOffScreen(QRect(3199, 0, 10, 10), two));
    EXPECT_TRUE(IsRectOffScreen(QRect(3200, 0, 10, 10), two));
    EXPECT_FALSE(IsRectOffScreen(QRect(QPoint(5, 5), QSize(0, 0)), two));
    EXPECT_TRUE(IsRectOffScreen(QRect(0, 0, 10, 10), {}));
}

TEST(Resource, ProgramResources)
{
    // The old content shows that a failed load leaves the buffer alone and a successful one
    // replaces it instead of appending.
    QByteArray data = "stale";
    EXPECT_FALSE(LoadResourceData("TEST", 8, data));
    EXPECT_EQ(data, "stale");
    EXPECT_TRUE(LoadResourceData("TEST", 7, data));
    EXPECT_EQ(data, "resource bytes\n");
    data = "stale";
    EXPECT_FALSE(LoadResourceData("", 214, data));
    EXPECT_EQ(data, "stale");
}
