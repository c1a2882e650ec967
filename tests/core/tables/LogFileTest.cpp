// The log file: the written form, the round trip, and every message of the reader.
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileWriter.h"
#include "LogTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace {

const QString FIXTURE = QStringLiteral(QV_TABLES_FIXTURES "/small.log.csv");
// Has to equal both the count in the fixture's first line and its number of data rows, since the
// tests work out line positions and ages from it.
constexpr int FIXTURE_COUNT = 3;

QByteArray ReadBytes(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file, which is why SetUp
    // asserts that the fixture has content before any line is indexed.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the fixture for each test as raw bytes and as lines. A test changes a copy of the lines,
// joins them and passes them to Read, which takes them through a real file, so the tests cover
// opening and decoding as well as parsing.
class LogFileTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        m_fixture = ReadBytes(FIXTURE);
        ASSERT_FALSE(m_fixture.isEmpty());
        m_lines = QString::fromUtf8(m_fixture).split(QStringLiteral("\r\n"));
        // The row is searched for because its position depends on the number of header lines above
        // it. indexOf gives -1 without a match, and 0 would be the tag line, so only a greater
        // index is accepted; later code indexes lines on both sides of it.
        m_nameRow = m_lines.indexOf(QRegularExpression(QStringLiteral("^Time;.*")));
        ASSERT_GT(m_nameRow, 0);
    }

    // Reads the bytes as a file into a new log of the meter; the boxes it showed are in m_boxes.texts.
    std::unique_ptr<CLogData> Read(const QByteArray& bytes, bool* ok)
    {
        QFile file(Path("test.log.csv"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // QFile buffers what is written, so the file has to be closed before the reader opens the
        // same path.
        file.close();
        auto log = std::make_unique<CLogData>(&m_meter);
        *ok = log->ReadFile(nullptr, file.fileName());
        return log;
    }

    // The empty last entry of m_lines makes the joined text end with CR LF. A list cut off before
    // that entry ends without one.
    QByteArray Joined(const QStringList& lines) const { return lines.join(QStringLiteral("\r\n")).toUtf8(); }

    // The line form of a reader's message for a line number (1 = the first line).
    QString LineMessage(int line, const QString& text) const
    {
        // Read uses this same file name for every call, so the path in the expected message can be
        // fixed here.
        return Sprintf(u"%s\nZeile %d: %s", Path("test.log.csv"), line, text);
    }

    QByteArray m_fixture;
    QStringList m_lines; // the fixture's lines; the last one is empty (after the last CR LF)
    qsizetype m_nameRow = 0;
};

TEST_F(LogFileTest, FixtureHasTheFileFormAndWritesBackByteForByte)
{
    // The form: tag and count, header lines, empty line, label, name and unit rows, rows.
    EXPECT_FALSE(m_fixture.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(m_fixture.count("\n"), m_fixture.count("\r\n"));
    EXPECT_EQ(m_lines[0], "Quorvalent Log File V1 Count=3");
    // The start of the log is written before its end: 822 is the counter at age 2, the oldest of
    // three samples, and 820 the one at age 0.
    EXPECT_TRUE(m_lines.contains("Volumen Richtung 1;VB_R1;822.00;820.00;m3"));
    EXPECT_TRUE(m_lines.contains("Schallgeschwindigkeit AGA 10;AGA10VOS;920.00;m/s"));
    EXPECT_TRUE(m_lines.contains("Pfadfreigabe;PfadFreigabe;11111100;"));
    EXPECT_EQ(m_lines[m_nameRow - 2], "");
    EXPECT_TRUE(m_lines[m_nameRow - 1].startsWith("Zeit;Volumenstrom;"));
    EXPECT_TRUE(m_lines[m_nameRow].startsWith("Time;VolumenStrom;Vwk;VK0;"));
    EXPECT_TRUE(m_lines[m_nameRow].endsWith(";VRatio_13;SwirlAverage"));
    EXPECT_TRUE(m_lines[m_nameRow + 1].startsWith(";m/s;m/s;m/s;"));
    // Numbers with '.' in any language, for the tools that read the file.
    EXPECT_TRUE(m_lines[m_nameRow + 2].startsWith("2027-03-05 09:59:58;2.000;12.000;22.000;"));
    EXPECT_TRUE(m_lines[m_nameRow + 4].startsWith("2027-03-05 10:00:00;0.000;10.000;20.000;"));
    // The lines up to the name row number m_nameRow + 1; the unit row, three data rows and the
    // empty entry after the last line end complete the sum.
    EXPECT_EQ(m_lines.size(), m_nameRow + 2 + FIXTURE_COUNT + 1);

    bool ok = false;
    const auto log = Read(m_fixture, &ok);
    ASSERT_TRUE(ok) << m_boxes.texts.join("|").toStdString();
    EXPECT_EQ(log->GetSampleCount(), FIXTURE_COUNT);
    EXPECT_EQ(log->GetNewestTime(), Clock::NowSecs());
    EXPECT_EQ(log->GetFileName(), Path("test.log.csv"));
    EXPECT_EQ(log->GetNewestValue(SLOT_AGA10VOS), 920.0);
    EXPECT_EQ(log->GetSecondText(SLOT_VB_R1), "822,00");
    EXPECT_EQ(log->Slot(SLOT_VB_R1).GetAt(1), 822.0);
    // Ages 0 to 2 hold 80, 81 and 82.
    EXPECT_EQ(log->GetMean(SLOT_CM), 81.0);
    // The status column is written in hexadecimal: 0x02C8 is 2 * 256 + 12 * 16 + 8 = 712.
    EXPECT_EQ(log->GetValueAtTime(SLOT_USE09STATUS, log->GetOldestTime()), 712.0); // "02C8"
    // A text has no storage; its text is read back, so that a copy keeps the path mask.
    EXPECT_EQ(log->GetNewestText(SLOT_PFADFREIGABE), "11111100");
    ASSERT_TRUE(log->WriteFile(Path("again.log.csv")));
    EXPECT_EQ(ReadBytes(Path("again.log.csv")), m_fixture);
    // The same numbers in English (only the labels change), and from an older file with
    // the German decimal comma.
    SelectRuntimeLocale(1);
    ASSERT_TRUE(log->WriteFile(Path("english.log.csv")));
    const QStringList english = QString::fromUtf8(ReadBytes(Path("english.log.csv"))).split(QStringLiteral("\r\n"));
    // From the name row on nothing is translated, so these lines must be identical in both
    // languages; the header lines and the label row above are not compared as a whole.
    EXPECT_EQ(english.mid(m_nameRow), m_lines.mid(m_nameRow));
    EXPECT_TRUE(english.filter(";VB_R1;").join("").endsWith(";VB_R1;822.00;820.00;m3"));
    SelectRuntimeLocale(0);
    // All dots in the file become commas, those of the header values included. Writing the log
    // again brings back the dots, so the result can be compared with the untouched fixture.
    const auto commas = Read(QByteArray(m_fixture).replace('.', ','), &ok);
    ASSERT_TRUE(ok) << m_boxes.texts.join("|").toStdString();
    ASSERT_TRUE(commas->WriteFile(Path("commas.log.csv")));
    EXPECT_EQ(ReadBytes(Path("commas.log.csv")), m_fixture);
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

// Under either decimal point a written log reads back with its samples, times, values,
// units and texts.
TEST_F(LogFileTest, WrittenLogReadsBackTheSame)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        SelectRuntimeLocale(language);
        // 0.25 is exact in binary and needs two decimals, so the direct comparisons below can ask
        // for equality. The gap at age 7 has to survive the file as a gap and not come back as
        // zero.
        FillHistory(40, [](int slot, int age) { return age == 7 ? NO_VALUE : PlainSample(slot, age) + 0.25; });
        const auto written = CLogData::CreateFromUsm(&m_meter, 30);
        written->Slot(SLOT_PFADFREIGABE).text = QStringLiteral("11100000");
        ASSERT_TRUE(written->WriteFile(Path("round.log.csv")));
        // Writing does not give the log a file name, whereas reading a file does.
        EXPECT_TRUE(written->GetFileName().isEmpty());
        CLogData read(&m_meter);
        ASSERT_TRUE(read.ReadFile(nullptr, Path("round.log.csv"))) << m_boxes.texts.join("|").toStdString();
        EXPECT_EQ(read.GetSampleCount(), 30);
        EXPECT_EQ(read.GetNewestTime(), written->GetNewestTime());
        for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
            SCOPED_TRACE(slot);
            const sUsmValue& value = written->Slot(slot);
            EXPECT_EQ(read.GetStoredUnit(slot), value.unit);
            // A slot that is not a cyclic one in use is compared by its newest and second text.
            // The others are compared age by age as printed text, because a format with fewer
            // places than the value has loses digits in the file.
            if (value.kind != SLOT_KIND_CYCLIC || !value.inUse) {
                EXPECT_EQ(read.GetNewestText(slot), written->GetNewestText(slot));
                EXPECT_EQ(read.GetSecondText(slot), written->GetSecondText(slot));
            } else if (value.inUse) {
                // The values as their definitions print them.
                for (int age = 0; age < 30; ++age)
                    ASSERT_EQ(read.Slot(slot).GetText(age, false), value.GetText(age, false)) << age;
            }
        }
        EXPECT_EQ(read.GetNewestText(SLOT_PFADFREIGABE), "11100000");
        EXPECT_EQ(read.GetNewestValue(SLOT_AGA10VOS), 920.25);
        // The log's start is age 29, the oldest of 30 samples, hence 820.25 + 29.
        EXPECT_EQ(read.Slot(SLOT_VB_R1).GetAt(1), 820.25 + 29);
        EXPECT_EQ(read.GetValueAtTime(SLOT_VWK, read.GetNewestTime() - 3), 13.25);
        EXPECT_EQ(read.GetValueAtTime(SLOT_VWK, read.GetNewestTime() - 7), NO_VALUE);
        EXPECT_EQ(read.GetMean(SLOT_SWIRLAVERAGE), written->GetMean(SLOT_SWIRLAVERAGE));
    }
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

// What the inspection makes of a new log it makes of the values as the log's file holds
// them: the log its file reads back as, which writes that file again.
TEST_F(LogFileTest, ALogAsItsFileHoldsItIsTheLogItsFileReadsBackAs)
{
    // More places than the file keeps.
    FillHistory(30, [](int slot, int age) { return age == 4 ? NO_VALUE : PlainSample(slot, age) + 0.123456789; });
    const auto snapshot = CLogData::CreateFromUsm(&m_meter, 30);
    QString message;
    const auto held = snapshot->AsFileHoldsIt(&message);
    ASSERT_TRUE(held) << message.toStdString();
    ASSERT_TRUE(snapshot->WriteFile(Path("snapshot.log.csv")));
    CLogData read(&m_meter);
    ASSERT_TRUE(read.ReadFile(nullptr, Path("snapshot.log.csv")));
    EXPECT_EQ(held->GetSampleCount(), read.GetSampleCount());
    EXPECT_EQ(held->GetNewestTime(), read.GetNewestTime());
    int rounded = 0;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        // The histories are compared as numbers without a tolerance: the held log must contain
        // exactly the doubles that parsing the file produces.
        EXPECT_EQ(held->Slot(slot).history, read.Slot(slot).history);
        EXPECT_EQ(held->GetMean(slot), read.GetMean(slot));
        EXPECT_EQ(held->GetMeanText(slot), read.GetMeanText(slot));
        EXPECT_EQ(held->GetSecondText(slot), read.GetSecondText(slot));
        EXPECT_EQ(held->GetStoredUnit(slot), read.GetStoredUnit(slot));
        // Counts the slots whose mean changes when the values are cut to the file's places.
        // Without a good number of them the comparisons above would also pass for a plain copy of
        // the snapshot, and the test would show nothing.
        rounded += held->GetMean(slot) != snapshot->GetMean(slot);
    }
    EXPECT_GT(rounded, 20);
    ASSERT_TRUE(held->WriteFile(Path("held.log.csv")));
    EXPECT_EQ(ReadBytes(Path("held.log.csv")), ReadBytes(Path("snapshot.log.csv")));
    // No file holds a log without samples.
    EXPECT_FALSE(CLogData(&m_meter).AsFileHoldsIt(&message));
    EXPECT_EQ(message, "\nZeile 1: ungültiger File");
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(LogFileTest, ReaderNamesTheFaultAndItsLine)
{
    // Messages count lines from 1 and m_nameRow counts from 0. The unit row lies between the name
    // row and the first data row, hence the step of 2 below.
    const int nameLine = static_cast<int>(m_nameRow) + 1;
    const int firstRowLine = nameLine + 2;
    // Works on a copy of the lines, so each case departs from the valid fixture in its own line
    // only.
    const auto with = [this](qsizetype index, const QString& line) {
        QStringList lines = m_lines;
        lines[index] = line;
        return Joined(lines);
    };
    // The cut drops the empty last entry, so the line end after the last kept line is added by
    // hand; the text then ends cleanly between two lines.
    const auto upTo = [this](qsizetype count) { return Joined(m_lines.mid(0, count)) + "\r\n"; };
    const QString names = m_lines[m_nameRow];
    QString withoutVwk = names;
    // The semicolons in the pattern restrict the match to the whole field and leave one separator
    // between its neighbours.
    withoutVwk.replace(";Vwk;", ";");
    QString shortUnits = m_lines[m_nameRow + 1];
    // Cutting at the last semicolon removes exactly one field.
    shortUnits.truncate(shortUnits.lastIndexOf(u';'));
    QString shortTime = m_lines[m_nameRow + 2];
    shortTime.replace("09:59:58", "09:59");

    const QString invalid = "ungültiger File";
    const QString fields = "falsche Anzahl Felder";
    const QString end = "unerwartetes Fileende";
    // Column faults have a form of their own: the text starts on a new line after the colon,
    // indented by a blank, and ends with a line feed, so LineMessage cannot build it.
    const QString macroForm = Sprintf(u"%s\nZeile %d:\n ", Path("test.log.csv"), nameLine);
    // When the file ends too early, the message gives the last line that was read: 0 for an empty
    // file, 5 when five lines are present. Other faults give the line that holds them.
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"empty file", "", LineMessage(0, end)},
        {"signature before the tag", "\xEF\xBB\xBF" + m_fixture, LineMessage(1, "falsche Version")},
        {"another tag", with(0, "Quorvalent Log File V2 Count=3"), LineMessage(1, "falsche Version")},
        {"no count", with(0, "Quorvalent Log File V1"), LineMessage(1, invalid)},
        {"count 0", with(0, "Quorvalent Log File V1 Count=0"), LineMessage(1, invalid)},
        {"count beyond the live history", with(0, "Quorvalent Log File V1 Count=14401"), LineMessage(1, invalid)},
        {"ends in the header", upTo(5), LineMessage(5, end)},
        {"ends before the unit row", upTo(m_nameRow + 1), LineMessage(nameLine, end)},
        {"name row in lower case", with(m_nameRow, "t" + names.mid(1)), LineMessage(nameLine, invalid)},
        {"column missing", with(m_nameRow, withoutVwk), macroForm + "Macro Vwk missing\n"},
        {"column twice", with(m_nameRow, names + ";Vwk"), macroForm + "Macro Vwk cnt=2\n"},
        {"unit row short", with(m_nameRow + 1, shortUnits), LineMessage(nameLine + 1, fields)},
        {"row with a field too many", with(m_nameRow + 3, m_lines[m_nameRow + 3] + ";1"),
         LineMessage(firstRowLine + 1, fields)},
        {"time without seconds", with(m_nameRow + 2, shortTime), LineMessage(firstRowLine, invalid)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The boxes pile up over the whole test, so they are cleared for each case. The exact
        // comparison then also proves that one fault leads to one message and not to a chain of
        // them.
        m_boxes.texts.clear();
        bool ok = true;
        Read(c.bytes, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(m_boxes.texts, QStringList{c.message});
    }
}

TEST_F(LogFileTest, RowsInOtherHandsFormsReadAsTheWrittenOnes)
{
    // Rows as a spreadsheet or an editor may leave them: the values must stay the same.
    bool ok = false;
    const auto reference = Read(m_fixture, &ok);
    ASSERT_TRUE(ok);
    const auto rows = [this](const std::function<QString(QString)>& change) {
        QStringList lines = m_lines;
        // Changes the data rows only: from two lines below the name row up to, but not including,
        // the empty last entry.
        for (qsizetype i = m_nameRow + 2; i < lines.size() - 1; ++i)
            lines[i] = change(lines[i]);
        return Joined(lines);
    };
    // Each form keeps its meaning: +2.0e0 is still 2.000, and chopped(2) takes away just the last
    // CR LF. The values must therefore equal the reference exactly.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"line feeds only", QByteArray(m_fixture).replace("\r\n", "\n")},
        {"blanks around the fields", rows([](QString l) { return " " + l.replace(";", " ; ") + " "; })},
        {"decimal commas", rows([](QString l) { return l.replace('.', ','); })},
        {"signs and exponents", rows([](QString l) { return l.replace(";2.000;", ";+2.0e0;"); })},
        {"a stray carriage return", rows([](QString l) { return l.replace(";12.000;", ";12.000\r;"); })},
        {"no line end after the last row", m_fixture.chopped(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto log = Read(c.bytes, &ok);
        ASSERT_TRUE(ok) << m_boxes.texts.join("|").toStdString();
        EXPECT_EQ(log->GetNewestTime(), reference->GetNewestTime());
        for (int slot = 0; slot < USM_SLOT_COUNT; ++slot)
            for (int age = 0; age < FIXTURE_COUNT; ++age)
                ASSERT_EQ(log->Slot(slot).GetAt(age), reference->Slot(slot).GetAt(age)) << slot << " " << age;
    }
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(LogFileTest, FilesThatCannotBeReadNameTheFile)
{
    CLogData missing(&m_meter);
    EXPECT_FALSE(missing.ReadFile(nullptr, Path("none.log.csv")));
    // A file the system refuses to read: the system's own message, as the file is read at its open.
    CLogData unreadable(&m_meter);
    // On Linux this file can be opened, but reading from address 0 fails because nothing is mapped
    // there, which gives a read error as opposed to the missing file above.
    EXPECT_FALSE(unreadable.ReadFile(nullptr, "/proc/self/mem"));
    ASSERT_EQ(m_boxes.texts.size(), 2);
    EXPECT_EQ(m_boxes.texts[0], "Fehler beim Lesen von log-File " + Path("none.log.csv") + "\nNo such file or directory");
    const QString heading = "Fehler beim Lesen von log-File /proc/self/mem\n";
    EXPECT_TRUE(m_boxes.texts[1].startsWith(heading)) << m_boxes.texts[1].toStdString();
    // The system's wording is left open; only some text after the heading is required.
    EXPECT_GT(m_boxes.texts[1].size(), heading.size());
}

TEST_F(LogFileTest, RowsBeyondTheCountAreIgnoredAndMissingRowsReadAsMissing)
{
    QStringList lines = m_lines;
    QString extra = lines[lines.size() - 2];
    // A copy of the last data row, moved one second on, goes in before the empty last entry as a
    // fourth row. Count=3 then decides: the sample count and the newest time stay those of the
    // third row.
    lines.insert(lines.size() - 1, extra.replace("10:00:00", "10:00:01"));
    bool ok = false;
    auto log = Read(Joined(lines), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(log->GetSampleCount(), FIXTURE_COUNT);
    EXPECT_EQ(log->GetNewestTime(), Clock::NowSecs());

    lines = m_lines;
    // Two rows fewer than announced. The three present keep ages 0 to 2, ending at the last row's
    // time, and the missing seconds are placed before them as ages 3 and 4. So 12.0, which is 10 +
    // 2, is the oldest real sample.
    lines[0] = "Quorvalent Log File V1 Count=5";
    log = Read(Joined(lines), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(log->GetSampleCount(), 5);
    EXPECT_EQ(log->GetNewestTime(), Clock::NowSecs());
    EXPECT_EQ(log->GetOldestTime(), Clock::NowSecs() - 4);
    EXPECT_EQ(log->GetValueAtTime(SLOT_VWK, Clock::NowSecs() - 2), 12.0);
    EXPECT_EQ(log->GetValueAtTime(SLOT_VWK, Clock::NowSecs() - 3), NO_VALUE);
    EXPECT_EQ(log->GetValueAtTime(SLOT_VWK, log->GetOldestTime()), NO_VALUE);
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(LogFileTest, HeaderLineWithTheWrongNumberOfFieldsIsIgnored)
{
    QStringList lines = m_lines;
    const qsizetype vos = lines.indexOf("Schallgeschwindigkeit AGA 10;AGA10VOS;920.00;m/s");
    ASSERT_GT(vos, 0);
    // A fifth field makes the whole line count as absent: text, value and unit all stay empty,
    // although the first four fields are intact. Unlike a data row with a wrong field count, this
    // does not fail the read.
    lines[vos] += ";x";
    bool ok = false;
    const auto log = Read(Joined(lines), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(log->GetNewestText(SLOT_AGA10VOS), "");
    EXPECT_EQ(log->GetNewestValue(SLOT_AGA10VOS), NO_VALUE);
    EXPECT_EQ(log->GetStoredUnit(SLOT_AGA10VOS), "");
}

TEST_F(LogFileTest, LogThatHoldsSamplesIsNotReadAgain)
{
    bool ok = false;
    const auto log = Read(m_fixture, &ok);
    ASSERT_TRUE(ok);
    // The refusal shows no box; the caller learns of it from the result alone. Reading another
    // file needs a new log.
    EXPECT_FALSE(log->ReadFile(nullptr, FIXTURE));
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(LogFileTest, WriteFailuresAreReported)
{
    bool ok = false;
    const auto log = Read(m_fixture, &ok);
    ASSERT_TRUE(ok);
    // The missing folders make the open fail. The reason in brackets is the system's, so only the
    // text before it is compared.
    const QString path = Path("no/such/folder/x.log.csv");
    EXPECT_FALSE(log->WriteFile(path));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Die Datei " + path + " konnte nicht gespeichert werden ("))
        << m_boxes.texts[0].toStdString();
    // A device that refuses the bytes stops the writer.
    QByteArray bytes;
    // A QBuffer opened for reading refuses every write, so the writer's own failure path is
    // reached without a file.
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(WriteLogFile(*log, readOnly));
}

} // namespace
