// Finding workflow files in their two folders, and the shipped workflows that the program
// copies into the user's folder without touching the user's own copies.
#include "core/config/workflow/WorkflowFiles.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WorkflowFiles, ListsFilesWithTheRootInBothFoldersFirstFolderFirst)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("Workflows_de"), user = dir.filePath("docs");
    Write(own + "/Nullpunkt.xml", "<?xml version='1.0'?>\n<tqo title='N'>\n</tqo>\n");
    Write(own + "/liste.xml", "<usrlist/>\n");
    Write(own + "/Notiz.txt", "<tqo>\n");
    // A UTF-16 file is searched as UTF-16.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("<tqo>\r\n</tqo>\r\n"))
        utf16.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    Write(user + "/Breit.xml", utf16);
    Write(user + "/Nullpunkt.xml", "<tqo/>");
    Write(user + "/sub/Tief.xml", "<tqo/>");

    const sWorkflowFileList list = FindWorkflowFilesIn({own, user, dir.filePath("missing")});
    ASSERT_EQ(list.paths.size(), 3);
    ASSERT_EQ(list.titles.size(), 3);
    EXPECT_EQ(list.paths[0], own + "/Nullpunkt.xml");
    EXPECT_EQ(list.titles[0], "Nullpunkt");
    // The same title from the second folder is listed too, after the first folder's files.
    QStringList userTitles = list.titles.mid(1);
    userTitles.sort();
    EXPECT_EQ(userTitles, QStringList({"Breit", "Nullpunkt"}));
    EXPECT_TRUE(list.paths[1].startsWith(user) && list.paths[2].startsWith(user));
}

TEST(WorkflowFiles, ShippedWorkflowsAreCopiedWhereMissingOnly)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("program");
    Write(program + "/Workflows_de/A.xml", "shipped A");
    Write(program + "/Workflows_de/A_seite.html", "shipped page");
    Write(program + "/Workflows_de/bilder/logo.svg", "shipped picture");
    Write(program + "/Workflows_en/A.xml", "english A");
    const QString target = dir.filePath("settings/Workflows_de");
    Write(target + "/A.xml", "the user's own A");

    EXPECT_EQ(ShippedWorkflowDir(program, "de"), program + "/Workflows_de");
    // Languages without their own take the English ones.
    EXPECT_EQ(ShippedWorkflowDir(program, "pl"), program + "/Workflows_en");

    EXPECT_EQ(InstallShippedWorkflows(ShippedWorkflowDir(program, "de"), target), 2);
    EXPECT_EQ(Read(target + "/A.xml"), "the user's own A");
    EXPECT_EQ(Read(target + "/A_seite.html"), "shipped page");
    EXPECT_EQ(Read(target + "/bilder/logo.svg"), "shipped picture");
    // Once there, nothing is copied again.
    EXPECT_EQ(InstallShippedWorkflows(ShippedWorkflowDir(program, "de"), target), 0);
    EXPECT_EQ(InstallShippedWorkflows(dir.filePath("nothing"), target), 0);
}

} // namespace
