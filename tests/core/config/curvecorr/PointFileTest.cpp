// Point files of the curve correction: the line forms, what rejects a whole file, and the
// file in its two encodings.
#include "core/config/curvecorr/PointFile.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/CodePage.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// A result that differs from the expected one reads as its name.
static void PrintTo(EPointText result, std::ostream* out)
{
    switch (result) {
    case EPointText::Read:
        *out << "Read";
        return;
    case EPointText::Empty:
        *out << "Empty";
        return;
    case EPointText::EndsInsideLine:
        *out << "EndsInsideLine";
        return;
    case EPointText::Invalid:
        *out << "Invalid";
        return;
    case EPointText::Unreadable:
        *out << "Unreadable";
        return;
    case EPointText::TooLarge:
        *out << "TooLarge";
        return;
    case EPointText::OtherEncoding:
        *out << "OtherEncoding";
        return;
    case EPointText::Damaged:
        *out << "Damaged";
        return;
    }
    *out << "EPointText " << static_cast<int>(result);
}

namespace {

TEST(PointFile, LineFormsAndWhatRejectsTheWholeFile)
{
    SelectRuntimeLocale(1);
    const struct
    {
        const char* text;
        bool acfh;
        EPointText result;
        std::vector<sMp> points;
    } cases[] = {
        // A German file read under English.
        {"12,5 m3/h;0,3\n", false, EPointText::Read, {PointFromM3h(12.5, 0.3)}},
        // An empty last line (two LFs at the end) is a line of no form.
        {"12,5 m3/h;0,3\n\n", false, EPointText::Invalid, {}},
        // Without a unit the input unit counts.
        {"100;0.2\n", true, EPointText::Read, {PointFromAcfh(100, 0.2)}},
        {"100;0.2\n", false, EPointText::Read, {PointFromM3h(100, 0.2)}},
        {"5 acfh;-1\r\n2\tm3/h;1\n", false, EPointText::Invalid, {}},
        {"5 acfh;-1\r\n2;1\n", false, EPointText::Read, {PointFromAcfh(5, -1), PointFromM3h(2, 1)}},
        {"3.5\t0.1 \n1,5 m3/h ; 2\n", false, EPointText::Invalid, {}},
        {"3.5\t0.1 \n1,5 m3/h; 2\n", false, EPointText::Read, {PointFromM3h(1.5, 2), PointFromM3h(3.5, 0.1)}},
        // Cut inside its last line: refused, not read up to the cut.
        {"1;1\n2;2", false, EPointText::EndsInsideLine, {}},
        {"1;1\n2;2\r", false, EPointText::EndsInsideLine, {}},
        // A bad line before the cut is what is said.
        {"1;1\nx\n2;2", false, EPointText::Invalid, {}},
        {"2e21;0\n", false, EPointText::Invalid, {}},
        {"1;-1e21\n", false, EPointText::Invalid, {}},
        // acfh large enough that its m3/h is fine, but itself too large.
        {"1e20 m3/h;0\n", false, EPointText::Invalid, {}},
        {"nan;0\n", false, EPointText::Invalid, {}},
        {"1;2;3\n", false, EPointText::Invalid, {}},
        {"1 m3/h;2 kg\n", false, EPointText::Invalid, {}},
        {"", false, EPointText::Empty, {}},
    };
    for (const auto& c : cases) {
        CMpArr points = {PointFromM3h(7, 7)};
        EXPECT_EQ(LoadPointsText(QString::fromUtf8(c.text), c.acfh, points), c.result) << c.text;
        if (c.result != EPointText::Read) {
            ASSERT_EQ(points.size(), 1u) << c.text; // untouched
            continue;
        }
        ASSERT_EQ(points.size(), c.points.size()) << c.text;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i].qm3h, c.points[i].qm3h) << c.text;
            EXPECT_DOUBLE_EQ(points[i].qacfh, c.points[i].qacfh) << c.text;
            EXPECT_DOUBLE_EQ(points[i].e, c.points[i].e) << c.text;
        }
    }
    CMpArr acfh;
    ASSERT_EQ(LoadPointsText("100;0.2\n", true, acfh), EPointText::Read);
    EXPECT_DOUBLE_EQ(acfh[0].qm3h, 2.83168466);
}

TEST(PointFile, WrittenInTheLocaleAndReadBackInBothEncodings)
{
    QTemporaryDir dir;
    SelectRuntimeLocale(0);
    const CMpArr points = {PointFromM3h(12.5, 0.3), PointFromAcfh(1000, -0.25)};
    EXPECT_EQ(BuildPointFileText(points, false), "12,5 m3/h;0,3\n28,3168 m3/h;-0,25\n");
    const QString text = BuildPointFileText(points, true);
    EXPECT_EQ(text, "441,433 acfh;0,3\n1000 acfh;-0,25\n");

    const QString path = dir.filePath("points.csv");
    ASSERT_TRUE(SavePointFile(path, text));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE" "4\0" "4\0", 6)));
    EXPECT_TRUE(bytes.endsWith(QByteArray("5\0\n\0", 4)));
    QString read;
    ASSERT_EQ(ReadPointFile(path, read), EPointText::Read);
    EXPECT_EQ(read, text);

    // Without a byte-order mark: the language's code page.
    const QString ansi = dir.filePath("ansi.csv");
    QFile out(ansi);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(WideToCodePage(u"5 m3/h;0,1\n", 1252));
    out.close();
    ASSERT_EQ(ReadPointFile(ansi, read), EPointText::Read);
    EXPECT_EQ(read, "5 m3/h;0,1\n");

    // Cut inside a character: the half character ends an unfinished line.
    const QString cut = dir.filePath("cut.csv");
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(bytes.left(bytes.indexOf(QByteArray("\n\0", 2)) + 3));
    cutFile.close();
    ASSERT_EQ(ReadPointFile(cut, read), EPointText::Read);
    CMpArr cutPoints;
    EXPECT_EQ(LoadPointsText(read, true, cutPoints), EPointText::EndsInsideLine) << read.toStdString();

    const QString empty = dir.filePath("empty.csv");
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(ReadPointFile(empty, read), EPointText::Read);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(ReadPointFile(dir.filePath("none.csv"), read), EPointText::Unreadable);
}

// Files that are damaged, in another encoding or far too large are refused with what is
// wrong with them, never read up to the fault nor called cut.
TEST(PointFile, DamagedForeignAndHugeFilesAreRefusedWithTheirReason)
{
    QString lines;
    for (int i = 1; i <= 120; ++i)
        lines += QStringLiteral("%1 m3/h;0.%2\n").arg(i * 10).arg(i % 10);
    const QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
    const QByteArray ansi = lines.toLatin1();
    // What a crash leaves under delayed allocation: the size kept, zeros after line 61.
    const auto zeroTail = [](QByteArray bytes, QByteArrayView lineEnd) {
        qsizetype end = 0;
        for (int i = 0; i < 61; ++i)
            end = bytes.indexOf(lineEnd, end) + lineEnd.size();
        bytes.replace(end, bytes.size() - end, QByteArray(bytes.size() - end, '\0'));
        return bytes;
    };
    const QByteArray lineFeed16("\n\0", 2);
    QByteArray bigEndian("\xFE\xFF");
    for (qsizetype i = 2; i < utf16.size(); i += 2)
        bigEndian += QByteArray{utf16[i + 1], utf16[i]};
    QByteArray linesAtTheLimit;
    while (linesAtTheLimit.size() < POINT_FILE_MAX_BYTES)
        linesAtTheLimit += "1;1\n";
    const QString damaged = "Die Datei <p> ist beschädigt: Sie enthält Nullbytes, wie sie ein Absturz beim Schreiben "
                            "hinterlassen kann. Die Punkte wurden nicht geladen.";
    const QString encoding = "Die Datei <p> ist keine Punktdatei: Sie ist als UTF-16 big-endian oder ohne Byte-Order-Mark "
                             "gespeichert. Punktdateien sind UTF-16 little-endian mit Byte-Order-Mark oder ANSI-Text. Die "
                             "Punkte wurden nicht geladen.";
    const struct
    {
        const char* what;
        QByteArray bytes;
        EPointText result;
        QString message; // "<p>" stands for the path
    } cases[] = {
        {"zero tail after line 61, UTF-16", zeroTail(utf16, lineFeed16), EPointText::Damaged, damaged},
        {"zero tail after line 61, ANSI", zeroTail(ansi, "\n"), EPointText::Damaged, damaged},
        {"a zero inside a line", QByteArray("10;1\n2\0;2\n", 10), EPointText::Damaged, damaged},
        {"UTF-16 big-endian", bigEndian, EPointText::OtherEncoding, encoding},
        {"UTF-16 without its mark", utf16.sliced(2), EPointText::OtherEncoding, encoding},
        {"far too large, without a line feed", QByteArray(POINT_FILE_MAX_BYTES + 1, '1'), EPointText::TooLarge,
         "Die Datei <p> ist 257 KB groß und wurde nicht gelesen: So große Dateien dieser Art schreibt das Programm "
         "nicht (höchstens 256 KB)."},
        {"as large as taken", linesAtTheLimit, EPointText::Read, ""},
        {"the whole file, UTF-16", utf16, EPointText::Read, ""},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("points.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        QString text = "old";
        EXPECT_EQ(ReadPointFile(path, text), c.result);
        if (c.result != EPointText::Read) {
            EXPECT_TRUE(text.isEmpty());
            EXPECT_EQ(RefusedPointFileMessage(c.result, path), QString(c.message).replace("<p>", path));
        }
    }
}

} // namespace
