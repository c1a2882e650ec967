// Saves onto a full disk: each keeps the file it would have replaced and says it failed.
#include "core/util/Ini.h"
#include "core/util/SaveFile.h"
#include "core/util/TextFile.h"
#include "core/util/Xml.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "support/IsolatedSettings.h"
#include "support/SmallDisk.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

xmlNode* SiteWithMeters(int meters)
{
    xmlNode* site = XmlNewElement("site");
    xmlNode* usms = XmlAddChild(site, "usms");
    for (int i = 0; i < meters; ++i)
        XmlAddChildText(XmlAddChild(usms, "usm"), "name", QStringLiteral("Meter %1").arg(i));
    return site;
}

// Small contents stay in the save's buffer until the end, large ones are written at once:
// both must fail and leave the old file.
TEST(FullDisk, WholeFileSavesKeepTheOldFile)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.Path("site.xml");
    ASSERT_TRUE(XmlSaveFile(path, SiteWithMeters(3)));
    const QByteArray before = ReadAll(path);
    disk.Fill();

    EXPECT_FALSE(XmlSaveFile(path, SiteWithMeters(4)));
    EXPECT_EQ(ReadAll(path), before);
    for (const qsizetype size : {qsizetype(700), qsizetype(5000), qsizetype(20000), qsizetype(100000)}) {
        QString error;
        EXPECT_FALSE(SaveWholeFile(path, QByteArray(size, 'a'), &error)) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
        EXPECT_EQ(ReadAll(path), before) << size;
        EXPECT_FALSE(SaveUtf8File(path, QString(size, u'a'))) << size;
        EXPECT_EQ(ReadAll(path), before) << size;
    }
    // Nothing of the failed saves is left behind, and with room again a save goes through.
    disk.Free();
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"site.xml"});
    EXPECT_TRUE(XmlSaveFile(path, SiteWithMeters(4)));
    EXPECT_NE(ReadAll(path), before);
}

TEST(FullDisk, SettingsThatCannotBeWrittenKeepTheOldFile)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    IsolateSettings(disk.Path("config"));
    QString path;
    {
        CIni ini("test");
        ini.WriteString("Settings", "PasswordDigestExpert", "0123456789abcdef0123456789abcdef");
        ini.WriteInt("Settings", "Sprache", 1);
        ASSERT_TRUE(ini.Flush());
        path = ini.FileName();
    }
    const QByteArray before = ReadAll(path);
    ASSERT_TRUE(before.contains("PasswordDigestExpert"));
    disk.Fill();
    {
        CIni ini("test");
        ini.WriteInt("Settings", "Startmaske", 3);
        EXPECT_FALSE(ini.Flush());
        EXPECT_EQ(ReadAll(path), before);
    }
    // Also the store's own last write at its end leaves the file whole.
    EXPECT_EQ(ReadAll(path), before);
    disk.Free();
    CIni ini("test");
    ini.WriteInt("Settings", "Startmaske", 3);
    EXPECT_TRUE(ini.Flush());
    EXPECT_TRUE(ReadAll(path).contains("PasswordDigestExpert"));
    EXPECT_TRUE(ReadAll(path).contains("Startmaske=3"));
}

} // namespace
