/*
 * Checks the text readers and writers on in-memory buffers and on temporary files. The readers
 * come in three kinds: line by line from a device, line by line from a memory view, and whole file
 * at once. They differ in what they return for a last line without a line feed and in how they
 * treat carriage returns and zero bytes, and the tests fix these differences. Readers start at the
 * device's current position, so byte-order marks are consumed first and buffers are rewound
 * between reads.
 */
#include "core/platform/RuntimeLocale.h"
#include "core/util/CodePage.h"
#include "core/util/LineBuffer.h"
#include "core/util/TextFile.h"
#include "UtilTestSupport.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <gtest/gtest.h>

// Failures name the result.
inline void PrintTo(ETextRead result, std::ostream* out)
{
    // Indexed by the numeric value of the result, so the names must stand in the order of the
    // enumerators, and a new enumerator needs a name here.
    constexpr const char* NAMES[] = {"Read", "Unreadable", "Damaged"};
    *out << NAMES[static_cast<int>(result)];
}

namespace {

struct sLineCase
{
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

// Takes the bytes by value because QBuffer needs a modifiable array that outlives it. The loop can
// stop at the first false: this reader returns true for a last line without a line feed too.
QStringList ReadAllLinesCp(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QStringList lines;
    QString line;
    while (ReadLineCp(buffer, 1252, line))
        lines << line;
    return lines;
}

// Encodes through the writer under test and adds no byte-order mark; callers that need one put FF
// FE in front.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteTextUtf16(buffer, text);
    return bytes;
}

} // namespace

TEST(TextFile, ReadLineCpByteCases)
{
    // Carriage returns vanish wherever they stand, and one alone after the last line feed makes no
    // line. A zero byte ends only its own line: the rest up to the line feed is skipped and
    // reading goes on with "x". That case passes its length of 7 because the array would otherwise
    // end at the zero.
    const sLineCase cases[] = {
        {"CR LF pairs", QByteArray("a\r\nb\r\n"), {"a", "b"}},
        {"CR inside a line", QByteArray("a\rb\n"), {"ab"}},
        {"last line without LF", QByteArray("a\nb"), {"a", "b"}},
        {"lone LF", QByteArray("\n"), {""}},
        {"CR alone at the end", QByteArray("a\n\r"), {"a"}},
        {"zero byte ends the text", QByteArray("ab\0cd\nx", 7), {"ab", "x"}},
        {"empty file", QByteArray(), {}},
        {"code page bytes", QByteArray("\xE4\xF6\xFC\n"), {QString::fromUtf8("äöü")}},
    };
    for (const sLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAllLinesCp(c.bytes), c.lines);
    }
}

TEST(TextFile, ReadLineCpLeavesTextAtEnd)
{
    QByteArray bytes("a\n");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QString line;
    ASSERT_TRUE(ReadLineCp(buffer, 1252, line));
    // At the end the text keeps the previous line, so a caller has to go by the return value.
    EXPECT_FALSE(ReadLineCp(buffer, 1252, line));
    EXPECT_EQ(line, "a");
}

TEST(TextFile, ReadLineUtf16ReportsOnlyLinesWithLineFeed)
{
    QByteArray bytes = "\xFF\xFE" + Utf16Le("a\r\n\nb");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ReadUtf16Bom(buffer));
    QString line;
    EXPECT_TRUE(ReadLineUtf16(buffer, line));
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(ReadLineUtf16(buffer, line));
    EXPECT_EQ(line, "");
    // False means that no line feed ended the text, not that there is none: the last line "b" is
    // still delivered, and a loop that stops at false must take it.
    EXPECT_FALSE(ReadLineUtf16(buffer, line));
    EXPECT_EQ(line, "b");
}

TEST(TextFile, TruncatedUtf16IgnoresTheOddByte)
{
    // The extra byte is half a UTF-16 unit. Both readers drop it, and the whole-file read does not
    // report it as damage.
    QByteArray bytes = Utf16Le("ab\nc") + QByteArray("\x41", 1);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QString line;
    EXPECT_TRUE(ReadLineUtf16(buffer, line));
    EXPECT_FALSE(ReadLineUtf16(buffer, line));
    EXPECT_EQ(line, "c");
    // The line reader has moved to the end, and the whole-file reader goes on from the current
    // position.
    buffer.seek(0);
    QString all;
    EXPECT_EQ(ReadUtf16File(buffer, all), ETextRead::Read);
    EXPECT_EQ(all, "ab\nc");
}

TEST(TextFile, MemoryLineReaders)
{
    QByteArray bytes("a\nb");
    QByteArrayView cursor(bytes);
    QString line;
    EXPECT_TRUE(ReadLineMultiByte(cursor, line, 1252));
    EXPECT_EQ(line, "a");
    // Without a line feed the memory reader gives an empty line and leaves the cursor on the
    // unfinished rest, so the caller can still get at the "b".
    EXPECT_FALSE(ReadLineMultiByte(cursor, line, 1252));
    EXPECT_EQ(line, "");
    EXPECT_EQ(cursor, QByteArrayView("b"));

    // Only the carriage return directly before the line feed is removed here; the device reader
    // ReadLineCp drops inner ones as well.
    QByteArray inner("a\rx\r\n\n");
    cursor = inner;
    EXPECT_TRUE(ReadLineMultiByte(cursor, line, 1252));
    EXPECT_EQ(line, QString("a\rx"));
    EXPECT_TRUE(ReadLineMultiByte(cursor, line, 1252));
    EXPECT_EQ(line, "");

    // A zero before the line feed ends the buffer: nothing more is read.
    QByteArray zero("a\0b\n", 4);
    cursor = zero;
    EXPECT_FALSE(ReadLineMultiByte(cursor, line, 1252));
    EXPECT_EQ(cursor.size(), 4);

    // The cursor is a view and owns no characters, so the string has to live as long as it is
    // used.
    const QString wide = QStringLiteral("x\r\ny");
    QStringView wideCursor(wide);
    EXPECT_TRUE(ReadLineWide(wideCursor, line));
    EXPECT_EQ(line, "x");
    EXPECT_FALSE(ReadLineWide(wideCursor, line));
    EXPECT_EQ(wideCursor, u"y");
}

TEST(TextFile, ByteOrderMarks)
{
    // A mark is consumed only when complete: the position moves to 2 or 3, and otherwise stays at
    // 0 so that nothing of the text is lost. The literals are split before "a" because it would be
    // read as a further hex digit of the escape.
    struct sCase
    {
        QByteArray bytes;
        bool utf16, utf8;
    } cases[] = {
        {"\xFF\xFE" "a", true, false},
        {"\xEF\xBB\xBF" "a", false, true},
        {"\xEF\xBB", false, false},
        {"\xFF\xFE", true, false},
        {"", false, false},
    };
    for (const sCase& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(ReadUtf16Bom(buffer), c.utf16) << c.bytes.toHex().constData();
        EXPECT_EQ(buffer.pos(), c.utf16 ? 2 : 0);
        buffer.seek(0);
        EXPECT_EQ(SkipUtf8Bom(buffer), c.utf8) << c.bytes.toHex().constData();
        EXPECT_EQ(buffer.pos(), c.utf8 ? 3 : 0);
    }
}

TEST(TextFile, BomAloneAndEmptyFile)
{
    // A file holding only the mark is a valid empty text, while the code-page reader calls a file
    // of no bytes unreadable. The old text is cleared in both cases.
    QByteArray bomOnly("\xFF\xFE");
    QBuffer buffer(&bomOnly);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ReadUtf16Bom(buffer));
    QString text = "old";
    EXPECT_EQ(ReadUtf16File(buffer, text), ETextRead::Read);
    EXPECT_EQ(text, "");

    QByteArray empty;
    QBuffer emptyBuffer(&empty);
    emptyBuffer.open(QIODevice::ReadOnly);
    text = "old";
    EXPECT_EQ(ReadTextFileCp(emptyBuffer, text, 1252), ETextRead::Unreadable);
    EXPECT_EQ(text, "");
    QByteArray buffer2;
    qint64 length = -1;
    EXPECT_EQ(ReadFileToBuffer(emptyBuffer, buffer2, length), 0);
    EXPECT_EQ(length, 0);
    // Even with nothing read, the buffer can be used as a zero-terminated string.
    EXPECT_EQ(buffer2.constData()[0], '\0');
}

TEST(TextFile, WholeFileReaders)
{
    QByteArray bytes = "\xFF\xFE" + Utf16Le("xyz");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ReadUtf16Bom(buffer));
    QString text;
    EXPECT_EQ(ReadUtf16File(buffer, text), ETextRead::Read);
    EXPECT_EQ(text, "xyz");

    QByteArray cp("ab\0cd", 5);
    QBuffer cpBuffer(&cp);
    cpBuffer.open(QIODevice::ReadOnly);
    // Damage still delivers the text before the zero byte.
    EXPECT_EQ(ReadTextFileCp(cpBuffer, text, 1252), ETextRead::Damaged);
    EXPECT_EQ(text, "ab");

    cpBuffer.seek(1);
    QByteArray read;
    qint64 length = 0;
    // The return value counts the bytes read from position 1 on, which are 4, while length is the
    // size of the whole file, 5.
    EXPECT_EQ(ReadFileToBuffer(cpBuffer, read, length), 4);
    EXPECT_EQ(length, 5);
}

// A zero byte is damage wherever it stands, also after a line feed, where stopping at it
// would leave a text of whole lines: a crash while writing can zero a file's tail.
TEST(TextFile, WholeFileReadersCallAZeroByteDamage)
{
    // In UTF-16 a zero means a whole zero unit of two bytes. Single zero bytes are normal there,
    // as the high half of every ASCII character, so the whole-lines case must read without damage.
    const struct
    {
        const char* what;
        QByteArray bytes; // after the UTF-16 byte-order mark when utf16
        bool utf16;
        ETextRead result;
        QString text;
    } cases[] = {
        {"zeros after a line feed, UTF-16", Utf16Le("1;1\n2;2\n") + QByteArray(8, '\0'), true, ETextRead::Damaged, "1;1\n2;2\n"},
        {"a zero inside a line, UTF-16", Utf16Le("1;1\n2") + QByteArray(2, '\0') + Utf16Le(";2\n"), true, ETextRead::Damaged,
         "1;1\n2"},
        {"whole lines, UTF-16", Utf16Le("1;1\n2;2\n"), true, ETextRead::Read, "1;1\n2;2\n"},
        {"zeros after a line feed, code page", QByteArray("1;1\n2;2\n") + QByteArray(4, '\0'), false, ETextRead::Damaged,
         "1;1\n2;2\n"},
        {"a zero inside a line, code page", QByteArray("1;1\n2\0;2\n", 8), false, ETextRead::Damaged, "1;1\n2"},
        {"whole lines, code page", "1;1\n2;2\n", false, ETextRead::Read, "1;1\n2;2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QString text;
        EXPECT_EQ(c.utf16 ? ReadUtf16File(buffer, text) : ReadTextFileCp(buffer, text, 1252), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST(TextFile, LineOfOneMegabyte)
{
    // Lines have no fixed maximum length: 1,048,576 characters come back in one piece, with the
    // carriage return removed.
    QByteArray bytes(1 << 20, 'x');
    bytes += "\r\nend";
    QStringList lines = ReadAllLinesCp(bytes);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 1 << 20);
    EXPECT_EQ(lines[1], "end");

    QByteArray wide = Utf16Le(QString(1 << 20, u'y') + u'\n');
    QBuffer buffer(&wide);
    buffer.open(QIODevice::ReadOnly);
    QString line;
    EXPECT_TRUE(ReadLineUtf16(buffer, line));
    EXPECT_EQ(line.size(), 1 << 20);
}

TEST(TextFile, Writers)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Starts as true to show that the writer sets the flag to false even when there is nothing to
    // write.
    bool used = true;
    EXPECT_TRUE(WriteTextCp(buffer, 1252, u"", '#', &used));
    EXPECT_EQ(bytes.size(), 0);
    EXPECT_FALSE(used);

    // In code page 1252, ä is E4 and € is 80. The Cyrillic letter has no place there, so it
    // becomes "#" and the flag is set.
    EXPECT_TRUE(WriteTextCp(buffer, 1252, u"ä€Ж", '#', &used));
    EXPECT_TRUE(used);
    EXPECT_EQ(bytes, QByteArray("\xE4\x80#"));

    bytes.clear();
    // Clearing the array does not move the buffer's position; without the seek the next write
    // would land behind a gap.
    buffer.seek(0);
    EXPECT_TRUE(WriteTextCp(buffer, CP_UTF8, u"Ж", '#', &used));
    // UTF-8 can encode the letter, so the replacement is not used.
    EXPECT_FALSE(used);
    EXPECT_EQ(bytes, QByteArray("\xD0\x96"));

    bytes.clear();
    buffer.seek(0);
    EXPECT_TRUE(WriteUtf8Bom(buffer));
    EXPECT_TRUE(WriteTextUtf8(buffer, u"ü\r\n"));
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF\xC3\xBC\r\n"));

    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    // A device that is not open for writing makes the writer return false.
    EXPECT_FALSE(WriteTextUtf16(readOnly, u"x"));
}

TEST(TextFile, FindLineInFile)
{
    // The byte-order mark selects UTF-16; the file without one is read in a code page where F6 is
    // ö. The search is case-sensitive, finds a last line without a line feed, and never matches an
    // empty text.
    QTemporaryDir dir;
    const QString utf16 = WriteBytes(dir, "u16.txt", "\xFF\xFE" + Utf16Le("first\r\nsecond key\r\nlast"));
    const QString ansi = WriteBytes(dir, "ansi.txt", "one\r\nsch\xF6n key\r\n");
    QString line;
    EXPECT_TRUE(FindLineInFile(utf16, "key", NO_FILE_SIZE_LIMIT, &line));
    EXPECT_EQ(line, "second key");
    EXPECT_TRUE(FindLineInFile(utf16, "last", NO_FILE_SIZE_LIMIT, &line));
    EXPECT_TRUE(FindLineInFile(ansi, QString::fromUtf8("schön"), NO_FILE_SIZE_LIMIT, &line));
    EXPECT_EQ(line, QString::fromUtf8("schön key"));
    EXPECT_FALSE(FindLineInFile(ansi, "Key", NO_FILE_SIZE_LIMIT, &line));
    EXPECT_FALSE(FindLineInFile(ansi, QString(), NO_FILE_SIZE_LIMIT, &line));
    EXPECT_FALSE(FindLineInFile(dir.filePath("missing.txt"), "one", NO_FILE_SIZE_LIMIT, &line));
    // An endless source without any line feed: the search has to give up by itself, since no size
    // limit is passed.
    EXPECT_FALSE(FindLineInFile("/dev/zero", "one", NO_FILE_SIZE_LIMIT, &line));
}

TEST(TextFile, IconvMadeFilesReadBack)
{
    const QString russian = QString::fromUtf8("Привет, мир\nзвук");
    const QString polish = QString::fromUtf8("Zażółć gęślą jaźń\nŁódź");
    struct sCase
    {
        QString text;
        QString encoding;
        int codePage;
    } cases[] = {{russian, "CP1251", 1251}, {polish, "CP1250", 1250}, {QString::fromUtf8("Grüße"), "CP1252", 1252}};
    QTemporaryDir dir;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.encoding.toStdString());
        // The expected bytes come from iconv rather than from the writers under test, so a mistake
        // shared by reader and writer would still show.
        const QByteArray bytes = IconvBytes(c.text, c.encoding);
        ASSERT_FALSE(bytes.isEmpty());
        QFile file(WriteBytes(dir, c.encoding, bytes));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text;
        EXPECT_EQ(ReadTextFileCp(file, text, c.codePage), ETextRead::Read);
        EXPECT_EQ(text, c.text);
        file.seek(0);
        QStringList lines;
        QString line;
        while (ReadLineCp(file, c.codePage, line))
            lines << line;
        EXPECT_EQ(lines, c.text.split(u'\n'));
        // The way back must give the same bytes, so the conversion is checked in both directions.
        EXPECT_EQ(WideToCodePage(c.text, c.codePage), bytes);
    }

    // UTF-16 with a byte-order mark (iconv's "UTF-16") and without ("UTF-16LE").
    for (const char* encoding : {"UTF-16", "UTF-16LE"}) {
        SCOPED_TRACE(encoding);
        QFile file(WriteBytes(dir, encoding, IconvBytes(russian, encoding)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // When there is no mark, the check leaves the position at 0 and the text is read complete
        // from its first character.
        EXPECT_EQ(ReadUtf16Bom(file), QByteArray(encoding) == "UTF-16");
        QString text;
        EXPECT_EQ(ReadUtf16File(file, text), ETextRead::Read);
        EXPECT_EQ(text, russian);
    }
}
