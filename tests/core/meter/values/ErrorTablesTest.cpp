// Error-text tables: the path named in a text, the table files and the text look-up.
#include "core/meter/values/ErrorTables.h"
#include "core/platform/MessageBox.h"
#include "support/MessageBoxCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how a path code is taken from an error text, how the table files are loaded and how a
// code is turned into text. In a path code the low hex digit is the path number minus one; the
// high digit is 2 for a path alone, 4 for ".1", 8 for ".2", and 0x10 means no path. The look-up
// functions take no table, so the file tests load one first.
TEST(ErrorTables, PathNamedInTheText)
{
    const struct
    {
        const char* text;
        int code;
    } cases[] = {{"Pfad 3.2: Signal gestört", 0x82}, {"Fehler P5 Empfänger", 0x24}, {"pfad2.1 aus", 0x41},
                 {"Pfad 8", 0x27},  {"Speicher Pfadfehler", 0x10},       {"Pump 9 fault", 0x10},
                 {"Pfad  3 zwei Blanks", 0x10}, {"", 0x10}};
    for (const auto& c : cases) {
        int code = -1;
        ParseErrorPath(QString::fromUtf8(c.text), &code);
        EXPECT_EQ(code, c.code) << c.text;
    }
}

class ErrorTableFiles : public ::testing::Test
{
protected:

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The file is closed when this function returns, so its bytes are on disk before the
        // loader opens it.
        return file.fileName();
    }

    QTemporaryDir m_dir;
    CMessageBoxCapture m_boxes;
};

TEST_F(ErrorTableFiles, FirstWarningLanguagesAndTheFirstSyntaxErrorOnly)
{
    const QString main = Write("fehtab.csv", "# comment\nWARNUNG_AB=100\n3;Pfad 2: weg;Path 2: gone\n"
                                             "99;Fehler;Error\nbad;line\n100;Warnung;Warning\n7;two\n");
    const QString ru = Write("fehtab_ru.csv", "WARNUNG_AB=5\n3;\xCF\xF3\xF2\xFC\n150;\xC4\xE0\n");
    LoadErrorTableFiles({main, ru, m_dir.filePath("none_pl.csv"), m_dir.filePath("none_es.csv")});

    // The Russian file's WARNUNG_AB=5 does not replace the main table's 100.
    EXPECT_EQ(GetFirstWarningCode(), 100);
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], main + " Syntaxfehler Zeile 5");
    EXPECT_EQ(GetErrorEntry(3).texts[1], "Path 2: gone");
    EXPECT_EQ(GetErrorEntry(3).pathCode, 0x21);
    // The file's bytes are Windows-1251, not UTF-8.
    EXPECT_EQ(GetErrorEntry(3).texts[2], QString::fromUtf8("Путь"));
    EXPECT_EQ(GetErrorEntry(150).texts[2], QString::fromUtf8("Да"));
    EXPECT_EQ(GetErrorEntry(99).pathCode, 0x10);

    QString text;
    LookupErrorText(&text, 99);
    EXPECT_EQ(text, "Fehler");
    // Code 5 has no entry and gets a substitute text with its number, whereas 250, above the first
    // warning code, gets an empty one.
    LookupErrorText(&text, 5);
    EXPECT_EQ(text, "Fehler 5 (Kein Text)");
    LookupErrorText(&text, 250);
    EXPECT_EQ(text, "");
    LookupErrorText(&text, ERROR_LINK_FAILED);
    EXPECT_EQ(text, "Kommunikationsfehler (Modbus)");
}

TEST_F(ErrorTableFiles, MissingMainTableIsReportedAndLeavesEveryTextEmpty)
{
    const QString main = m_dir.filePath("fehtab.csv");
    LoadErrorTableFiles({main, {}, {}, {}});
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], "kann " + main + " nicht öffnen\nNo such file or directory");
    EXPECT_EQ(GetFirstWarningCode(), FIRST_WARNING_DEFAULT);
    // 0 marks an entry that was never filled; a loaded text without a path would have 0x10.
    EXPECT_EQ(GetErrorEntry(3).pathCode, 0);
}

} // namespace
