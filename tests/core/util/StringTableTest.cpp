/*
 * Feeds tab-separated tables of ids and texts to the parser, then checks how a loaded language
 * table takes precedence over the German texts.
 */
#include "core/util/LangStrings.h"
#include "core/util/StringTable.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(StringTableTest, ReadsIdsTextsAndEscapes)
{
    CStringTable table;
    const QStringList problems =
        table.AddFile("# comment\n10\tZeile\\nzwei\r\n11\t\n12\ta\\\\b\\tc\nxx\tbad\n\tnoid\n13\tIDS_NAMED_1\tbenannt\n", "t.tsv");
    EXPECT_EQ(QString("Zeile\nzwei"), table.Text(10));
    EXPECT_TRUE(table.Contains(11));
    EXPECT_EQ(QString("a\\b\tc"), table.Text(12));
    EXPECT_EQ(QString("benannt"), table.Text(13)); // the German tables' name column
    EXPECT_EQ((QStringList{"t.tsv:5", "t.tsv:6"}), problems);
}

TEST(StringTableTest, LanguageFallsBackToGerman)
{
    EXPECT_EQ(QString("Abbrechen"), LoadLangString(954));
    QTemporaryDir dir;
    QFile f(dir.filePath("x.tsv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("954\tCancel\n756\t\n");
    f.close();
    ASSERT_TRUE(LoadLanguageTable(dir.path()));
    EXPECT_EQ(QString("Cancel"), LoadLangString(954));
    EXPECT_EQ(QString("USM"), LoadLangString(756)); // empty in the language: German
    EXPECT_EQ(QString(), LoadLangString(999999));
    // A failed load also drops the table loaded before it, so 954 is German again.
    EXPECT_FALSE(LoadLanguageTable(dir.filePath("missing")));
    EXPECT_EQ(QString("Abbrechen"), LoadLangString(954));
    UnloadLanguageTable();
}
