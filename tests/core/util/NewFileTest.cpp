// Files made as new under a name the program proposed: the name is taken when the file is
// made, never over a file that appeared after the proposal.
#include "core/util/NewFile.h"
#include "support/QtPrinters.h"
#include "UtilTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Each case: the files there when the page proposed, those that appeared before the write,
// the path the user confirmed (a name relative to the proposal's folder, or a folder of its
// own), and the file the writer gets.
TEST(NewFile, TheProposedNameIsTakenWhenTheFileIsMade)
{
    const struct
    {
        const char* why;
        QStringList before;      // there when the page proposed
        QStringList meanwhile;   // made by another program before the write
        QString chosen;          // the path confirmed, in the folder "a" unless it names one
        QString made;            // the path the writer writes
        bool created;            // made now, empty
    } cases[] = {
        {"a free proposal is made as it is", {}, {}, "a/Q_5Mar27.pdf", "a/Q_5Mar27.pdf", true},
        {"a file of the proposal's name that appeared meanwhile stays: the next name",
         {}, {"a/Q_5Mar27.pdf"}, "a/Q_5Mar27.pdf", "a/Q_5Mar27_1.pdf", true},
        {"the series goes on from the proposal's number", {"a/Q_5Mar27.pdf"}, {"a/Q_5Mar27_1.pdf", "a/Q_5Mar27_2.pdf"},
         "a/Q_5Mar27_1.pdf", "a/Q_5Mar27_3.pdf", true},
        {"a name of the series below the proposal is not taken up again", {"a/Q_5Mar27.pdf"}, {},
         "a/Q_5Mar27_1.pdf", "a/Q_5Mar27_1.pdf", true},
        {"the proposal's name in another folder: made there", {}, {"b/Q_5Mar27.pdf"}, "b/Q_5Mar27.pdf",
         "b/Q_5Mar27_1.pdf", true},
        {"a name the user chose is the user's: written over as chosen", {}, {"a/mine.pdf"}, "a/mine.pdf",
         "a/mine.pdf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("a");
        QDir(dir.path()).mkpath("b");
        for (const QString& name : c.before)
            WriteBytes(dir, name, "before");
        const CNewFileName proposal = CNewFileName(dir.filePath("a"), "Q_5Mar27", ".pdf").FirstFree();
        for (const QString& name : c.meanwhile)
            WriteBytes(dir, name, "other program");
        {
            CNewFile file;
            QString error;
            ASSERT_TRUE(file.Create(dir.filePath(c.chosen), proposal, &error)) << error.toStdString();
            EXPECT_EQ(file.Path(), dir.filePath(c.made));
            EXPECT_EQ(Bytes(file.Path()), c.created ? QByteArray() : QByteArray("other program"));
            file.Keep();
        }
        for (const QString& name : c.before)
            EXPECT_EQ(Bytes(dir.filePath(name)), "before") << name.toStdString();
        for (const QString& name : c.meanwhile)
            EXPECT_EQ(Bytes(dir.filePath(name)), "other program") << name.toStdString();
    }
}

// A file the writer did not keep (its report failed) goes again; a user's own file is never
// removed; a folder that is not there is a failure with its reason.
TEST(NewFile, AFileNotKeptGoesAgainAndAMissingFolderIsAReason)
{
    QTemporaryDir dir;
    const CNewFileName proposal = CNewFileName(dir.path(), "Q_5Mar27", ".log.csv").FirstFree();
    EXPECT_EQ(proposal.Path(), dir.filePath("Q_5Mar27.log.csv"));
    {
        CNewFile file;
        ASSERT_TRUE(file.Create(proposal.Path(), proposal));
        EXPECT_TRUE(QFile::exists(file.Path()));
    }
    EXPECT_FALSE(QFile::exists(proposal.Path()));
    const QString mine = WriteBytes(dir, "mine.log.csv", "mine");
    {
        CNewFile file;
        ASSERT_TRUE(file.Create(mine, proposal));
    }
    EXPECT_EQ(Bytes(mine), "mine");

    const QString elsewhere = dir.filePath("gone/Q_5Mar27.log.csv");
    CNewFile file;
    QString error;
    EXPECT_FALSE(file.Create(elsewhere, proposal, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(elsewhere));
}

} // namespace
