// The body data search over a small tree: the depth, the empty body number, several hits
// and the folder with the most of them.
#include "core/config/vectorparam/BodyDataSearch.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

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

TEST_F(BodyDataSearchTest, EachFolderIsListedOnce)
{
    // An archive on a network share pays for every listing: each folder of the tree is
    // read once, for its subfolders and its matches alike.
    const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    std::map<int, QString> folderOf;
    for (const char* folder : {"", "a", "a/b", "a/b/c", "x"}) {
        const int watch = inotify_add_watch(events, QFile::encodeName(P(folder)).constData(), IN_OPEN);
        ASSERT_GE(watch, 0) << folder;
        folderOf[watch] = QString::fromUtf8(folder);
    }
    EXPECT_EQ(FindBodyDataFile(m_dir.path(), 3, "4711").count, 2);
    std::map<QString, int> opened;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(events, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The folder itself, not an entry of it.
            if ((event->mask & IN_OPEN) && event->len == 0)
                ++opened[folderOf[event->wd]];
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(events);
    for (const auto& [watch, folder] : folderOf)
        EXPECT_EQ(opened[folder], 1) << "folder '" << qPrintable(folder) << "'";
}

TEST_F(BodyDataSearchTest, AMissingBaseFindsNothing)
{
    EXPECT_EQ(FindBodyDataFile(P("gone"), 3, "4711").count, 0);
    EXPECT_EQ(FindBodyDataFile({}, 3, "4711").count, 0);
    EXPECT_EQ(BodyDataPattern({}), "*.txt");
    EXPECT_EQ(BodyDataPattern("4711"), "*4711*.txt");
}

} // namespace
