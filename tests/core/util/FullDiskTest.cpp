// Saves onto a full disk: each keeps the file it would have replaced and says why it failed.
// Every case runs on a disk any user can fill (limited writes) and, where the test may
// mount one, on a small tmpfs.
#include "core/config/curvecorr/PointFile.h"
#include "core/config/templates/TemplateFile.h"
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfOutput.h"
#include "core/tables/logbook/LogExport.h"
#include "core/ui/images/ImageFile.h"
#include "core/util/Ini.h"
#include "core/util/SaveFile.h"
#include "core/util/TextFile.h"
#include "core/util/Xml.h"

#include <QFile>
#include <QImage>
#include <QSettings>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include "support/ExpertPass.h"
#include "support/IsolatedSettings.h"
#include "support/SmallDisk.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

const QString NO_ROOM = NoRoomText();

xmlNode* SiteWithMeters(qsizetype meters)
{
    xmlNode* site = XmlNewElement("site");
    xmlNode* usms = XmlAddChild(site, "usms");
    for (qsizetype i = 0; i < meters; ++i)
        XmlAddChildText(XmlAddChild(usms, "usm"), "name", QStringLiteral("Meter %1").arg(i));
    return site;
}

// A PDF of empty pages; false with the text of the PDF layer's error.
bool SavePdf(const QString& path, qsizetype pages, QString* error)
{
    try {
        CPdfDocument document;
        for (qsizetype page = 0; page < pages; ++page)
            document.AppendStandardPage(PDF_PORTRAIT);
        PdfSaveToFile(document, path);
        return true;
    } catch (const CPdfError& e) {
        *error = QString::fromUtf8(PdfErrorText(e));
        return false;
    }
}

// Each way the program writes a whole file, with content of about the size given and the
// letter telling one save from the next. False with the reason when it failed.
struct sWholeFileSave
{
    const char* name;
    std::function<bool(const QString& path, qsizetype size, char letter, QString* error)> save;
};

const sWholeFileSave WHOLE_FILE_SAVES[] = {
    {"SaveWholeFile",
     [](const QString& path, qsizetype size, char letter, QString* error) {
         return SaveWholeFile(path, QByteArray(size, letter), error);
     }},
    {"XmlSaveFile",
     [](const QString& path, qsizetype size, char letter, QString* error) {
         return XmlSaveFile(path, SiteWithMeters(size / 40 + letter - 'a'), error);
     }},
    {"SaveUtf8File",
     [](const QString& path, qsizetype size, char letter, QString* error) {
         return SaveUtf8File(path, QString(size, QChar::fromLatin1(letter)), error);
     }},
    {"SaveTemplateFile",
     [](const QString& path, qsizetype size, char letter, QString* error) {
         return SaveTemplateFile(ExpertPass<EAct::ReportEditor>(),
                                 path, QStringList(size / 100 + 1, "$(TEXT)" + QString(43, QChar::fromLatin1(letter))),
                                 error);
     }},
    {"SavePointFile",
     [](const QString& path, qsizetype size, char letter, QString* error) {
         QString text;
         while (text.size() < size / 2)
             text += QStringLiteral("%1,5;0,%2\n").arg(text.size()).arg(letter - 'a');
         return SavePointFile(path, text, error);
     }},
    {"WriteLogExport",
     [](const QString& path, qsizetype size, char letter, QString* error) {
         return WriteLogExport(path, QString(size / 10 + 1, u'\n').replace(u'\n', QStringLiteral("%1;Süd\n").arg(letter)),
                               error);
     }},
    {"SaveImageFile",
     [](const QString& path, qsizetype size, char letter, QString* error) {
         // A picture of noise, which PNG can hardly compress.
         QImage image(int(size / 64) + 1, 16, QImage::Format_RGB32);
         for (int y = 0; y < image.height(); ++y)
             for (int x = 0; x < image.width(); ++x)
                 image.setPixel(x, y, qRgb((x * 97 + y * 31 + letter) % 256, (x * y + letter) % 256, (x ^ y) % 256));
         return SaveImageFile(image, path, "PNG", -1, error);
     }},
    {"PdfSaveToFile",
     [](const QString& path, qsizetype size, char letter, QString* error) {
         return SavePdf(path, size / 20000 + 1 + letter - 'a', error);
     }},
};

class FullDisk : public ::testing::TestWithParam<ESmallDisk>
{
};

// Small contents stay in the save's buffer until the end, large ones are written at once:
// each must fail with the reason and leave the old file, also where the disk has room for
// part of it (the system then cuts the write short, and Qt keeps no reason). A file system
// that tells of the full disk only when the file is synced (lateNotice) must not pass for a
// good save either.
TEST_P(FullDisk, WholeFileSavesKeepTheOldFileAndSayWhy)
{
    for (const bool lateNotice : {false, true}) {
        if (lateNotice && GetParam() == ESmallDisk::Tmpfs)
            continue;
        for (const sWholeFileSave& kind : WHOLE_FILE_SAVES) {
            for (const qsizetype size : {qsizetype(700), qsizetype(5000), qsizetype(20000), qsizetype(100000)}) {
                for (const bool partRoom : {false, true}) {
                    SCOPED_TRACE(testing::Message() << kind.name << ", " << size << " bytes"
                                                    << (lateNotice ? ", told late" : "")
                                                    << (partRoom ? ", room for part of it" : ""));
                    CSmallDisk disk(GetParam());
                    QV_REQUIRE_SMALL_DISK(disk);
                    const QString path = disk.Path("file");
                    QString error;
                    ASSERT_TRUE(kind.save(path, size, 'a', &error)) << error.toStdString();
                    const QByteArray before = ReadAll(path);
                    const qint64 room = partRoom ? before.size() / 2 : 0;
                    lateNotice ? disk.FillLate(room) : disk.Fill(room);
                    EXPECT_FALSE(kind.save(path, size, 'b', &error));
                    EXPECT_TRUE(error.contains(NO_ROOM)) << error.toStdString();
                    EXPECT_EQ(ReadAll(path), before);
                    // Nothing of the failed save is left behind, and with room again a save goes through.
                    disk.Free();
                    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
                    EXPECT_TRUE(kind.save(path, size, 'b', &error)) << error.toStdString();
                    EXPECT_NE(ReadAll(path), before);
                }
            }
        }
    }
}

TEST_P(FullDisk, ThePdfMessageNamesTheFileAndTheCause)
{
    CSmallDisk disk(GetParam());
    QV_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.Path("report.pdf");
    disk.Fill();
    QString error;
    EXPECT_FALSE(SavePdf(path, 1, &error));
    EXPECT_EQ(error, "file (cannot create the file " + path + ": " + NO_ROOM + ")");
}

// The settings: the store that remembers its values.
QByteArray SaveFirstSettings(const QString& folder)
{
    IsolateSettings(folder);
    CIni ini("test");
    ini.WriteString("Settings", "PasswordDigestExpert", "0123456789abcdef0123456789abcdef");
    ini.WriteInt("Settings", "Sprache", 1);
    EXPECT_TRUE(ini.Flush());
    return ReadAll(ini.FileName());
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

TEST_P(FullDisk, SettingsThatCannotBeWrittenKeepTheOldFileAndNoSecondName)
{
    CSmallDisk disk(GetParam());
    QV_REQUIRE_SMALL_DISK(disk);
    const QByteArray before = SaveFirstSettings(disk.Path("config"));
    ASSERT_TRUE(before.contains("PasswordDigestExpert"));
    QString path, folder;
    disk.Fill();
    {
        CIni ini("test");
        path = ini.FileName();
        folder = QFileInfo(path).path();
        const QStringList files = FilesIn(folder);
        ini.WriteInt("Settings", "Startmaske", 3);
        QString error;
        EXPECT_FALSE(ini.Flush(&error));
        EXPECT_EQ(error, NO_ROOM);
        EXPECT_EQ(ReadAll(path), before);
        // The file stayed where it was: the name kept for putting it back is gone again.
        EXPECT_EQ(FilesIn(folder), files);
    }
    // Also the store's own last write at its end leaves the file whole.
    EXPECT_EQ(ReadAll(path), before);
    // One failed write does not make the store's later ones fail: with room again, the next
    // flush writes the change that did not reach the disk, and those made since.
    CIni ini("test");
    ini.WriteInt("Settings", "Startmaske", 4);
    EXPECT_FALSE(ini.Flush());
    disk.Free();
    ini.WriteString("Settings", "DefaultSite", "Nord");
    EXPECT_TRUE(ini.Flush());
    EXPECT_TRUE(ReadAll(path).contains("PasswordDigestExpert"));
    EXPECT_TRUE(ReadAll(path).contains("Startmaske=4"));
    EXPECT_TRUE(ReadAll(path).contains("DefaultSite=Nord"));
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDisk, EverySmallDisk(), SmallDiskName);

// A file system that tells of a full disk only when the file is synced lets Qt put an
// empty or cut file in the settings' place: the old one comes back, under its own name only.
TEST(FullDiskToldLate, SettingsThatQtReplacedAreTakenBack)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    const qint64 firstSize = SaveFirstSettings(disk.Path("config")).size();
    for (const qint64 room : {qint64(0), firstSize / 2}) {
        SCOPED_TRACE(room);
        CIni ini("test");
        const QByteArray before = ReadAll(ini.FileName());
        const QString folder = QFileInfo(ini.FileName()).path();
        const QStringList files = FilesIn(folder);
        disk.FillLate(room);
        ini.WriteInt("Settings", "Startmaske", 3 + int(room));
        EXPECT_FALSE(ini.Flush());
        disk.Free();
        EXPECT_EQ(ReadAll(ini.FileName()), before);
        EXPECT_EQ(FilesIn(folder), files);
    }
}

} // namespace
