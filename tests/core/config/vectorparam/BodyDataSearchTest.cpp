// The body data search over a small tree: the depth, the empty body number, several hits
// and the folder with the most of them.
#include "core/config/vectorparam/BodyDataSearch.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BodyDataSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // base/Body_100.txt, base/a/Body_4711.txt, base/a/b/Body_4711_old.txt,
        // base/a/b/c/Body_9.txt, base/a/b/c/Body_99.txt, base/x/Body_100.TXT, base/x/notes.csv
        for (const char* file : {"Body_100.txt", "a/Body_4711.txt", "a/b/Body_4711_old.txt", "a/b/c/Body_9.txt",
                                 "a/b/c/Body_99.txt", "x/Body_100.TXT", "x/notes.csv"})
            Touch(file);
    }

    void Touch(const QString& relative) const
    {
        const QString path = QDir(m_dir.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString P(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

    QTemporaryDir m_dir;
};

TEST_F(BodyDataSearchTest, FindsTheOneFileOfANumberDownToTheDepth)
{
    struct sCase
    {
        const char* why;
        int depth;
        const char* number;
        int count;
        const char* file; // relative, empty when none
        const char* best; // relative folder, "-" for none
    };
    const sCase cases[] = {
        {"depth 0 searches the base only", 0, "4711", 0, "", "-"},
        {"one hit one level down", 1, "4711", 1, "a/Body_4711.txt", "a"},
        // The deeper folder is searched first and keeps the lead on a tie.
        {"two hits two levels down: no file", 2, "4711", 2, "", "a/b"},
        {"a number within a longer one matches too", 3, "9", 2, "", "a/b/c"},
        {"the base folder itself", 3, "100", 1, "Body_100.txt", ""},
        {"an empty number counts every body data file", 3, "", 5, "", "a/b/c"},
        {"an empty number with a single file takes it", 0, "", 1, "Body_100.txt", ""},
        {"no match", 3, "12345", 0, "", "-"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        const sBodyDataSearch search = FindBodyDataFile(m_dir.path(), c.depth, QString::fromUtf8(c.number));
        EXPECT_EQ(search.count, c.count);
        EXPECT_EQ(search.file, *c.file ? P(c.file) : QString());
        if (QByteArray(c.best) == "-")
            EXPECT_EQ(search.bestFolder, QString());
        else
            EXPECT_EQ(QDir(search.bestFolder).canonicalPath(), QDir(P(c.best)).canonicalPath());
    }
}

TEST_F(BodyDataSearchTest, AMissingBaseFindsNothing)
{
    EXPECT_EQ(FindBodyDataFile(P("gone"), 3, "4711").count, 0);
    EXPECT_EQ(FindBodyDataFile({}, 3, "4711").count, 0);
    EXPECT_EQ(BodyDataPattern({}), "*.txt");
    EXPECT_EQ(BodyDataPattern("4711"), "*4711*.txt");
}

} // namespace
