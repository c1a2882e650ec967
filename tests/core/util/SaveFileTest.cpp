// Whole-file saves: the new file takes the old one's place under a side name of its process
// for a moment, and writes through a link to the file it names.
#include "core/util/SaveFile.h"
#include "core/util/SideNames.h"
#include "support/GoneProcess.h"
#include "support/QtPrinters.h"
#include "UtilTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QStringList FileNamesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A kill in that moment leaves the side name; the next save of the file removes it once its
// process is gone, and a start removes those of every file in the program's folders. Those of
// a running process stay.
TEST(SaveFile, ASideNameThatAKilledSaveLeftGoesWithTheNextSaveOfItsFile)
{
    QTemporaryDir dir;
    const QString gone = GoneProcessId();
    ASSERT_FALSE(gone.isEmpty());
    const QString running = QString::number(QCoreApplication::applicationPid());
    for (const QString& name : {"points.csv.saving" + gone + "-0", "points.csv.saving" + running + "-4",
                                "other.csv.saving" + gone + "-1", QStringLiteral("points.csv.saving")})
        WriteBytes(dir, name, "x");
    ASSERT_TRUE(SaveWholeFile(dir.filePath("points.csv"), "new"));
    EXPECT_EQ(FileNamesIn(dir), (QStringList{"other.csv.saving" + gone + "-1", "points.csv", "points.csv.saving",
                                         "points.csv.saving" + running + "-4"}));
    RemoveGoneSideNames(dir.path(), u"saving");
    EXPECT_EQ(FileNamesIn(dir), (QStringList{"points.csv", "points.csv.saving", "points.csv.saving" + running + "-4"}));
}

// As Qt's own save does, and with nothing left beside the file.
TEST(SaveFile, ASaveThroughALinkWritesTheFileItNamesAndKeepsTheLink)
{
    QTemporaryDir dir;
    const QString target = WriteBytes(dir, "target.txt", "old");
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.txt")));
    ASSERT_TRUE(SaveWholeFile(dir.filePath("link.txt"), "new"));
    EXPECT_TRUE(QFileInfo(dir.filePath("link.txt")).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
    EXPECT_EQ(FileNamesIn(dir), (QStringList{"link.txt", "target.txt"}));
}

} // namespace
