// The catalogue text export for translators.
#include "CatalogueTestSupport.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"
#include "support/NotAFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

#include "support/SmallDisk.h"

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so a caller comparing
// two files must first make sure the expected one is not empty.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Unlike ModelFolder it loads nothing itself: a test first writes its version files, or names
// another folder, and then calls Load.
struct ExportFolder : sCatalogueDirs
{
    CMatrixCatalogue catalogue;
    CMessageBoxCapture boxes;
    QString Out() const { return settings.path() + QStringLiteral("/out.txt"); }
};

} // namespace

// The authored catalogue exported for Russian translators matches the reviewed fixture
// byte for byte: code page 1251, CR LF, no BOM.
TEST(CatalogueExport, AuthoredVersionInRussian)
{
    ExportFolder f;
    // The authored version files are looked for beside the test program, not in the temporary
    // folder.
    const QString programDir = QCoreApplication::applicationDirPath();
    ASSERT_TRUE(f.catalogue.Load(programDir, f.settings.path()));
    ASSERT_TRUE(f.catalogue.ExportTexts({f.Out(), 150, QStringLiteral("ru"), QString()}));
    EXPECT_TRUE(f.boxes.texts.isEmpty()); // success opens no window
    const QByteArray expected = ReadFile(QStringLiteral(QV_CATALOGUE_FIXTURES "/export_150_ru.txt"));
    // Without this check a missing fixture and a missing export would compare as equal.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(ReadFile(f.Out()), expected);
    // The same from the cache: the Russian flags survive it.
    CMatrixCatalogue cached;
    ASSERT_TRUE(cached.Load(programDir, f.settings.path()));
    // Makes sure that the second export really takes its texts from the cache; otherwise it would
    // only repeat the first one.
    ASSERT_TRUE(cached.LoadedFromCache());
    ASSERT_TRUE(cached.ExportTexts({f.Out(), 150, QStringLiteral("ru"), QString()}));
    EXPECT_EQ(ReadFile(f.Out()), expected);
}

TEST(CatalogueExport, RequestErrors)
{
    ExportFolder f;
    WriteVersionFile(f.Program("USM_100.tvq"), {Line(1, QStringLiteral("A-1"), QStringLiteral("V"))});
    ASSERT_TRUE(f.catalogue.Load(f.program.path(), f.settings.path()));
    struct sCase
    {
        int version;
        const char* lang;
        const char* defLang;
        QString message;
    } cases[] = {{99, "ru", "", QStringLiteral("Matrix version 99 is not installed")},
                 {100, "en", "", QStringLiteral("--wlang en makes no sense")},
                 {100, "de", "", QStringLiteral("--wlang de makes no sense")},
                 {100, "es", "", QStringLiteral("--wlang es unknown")},
                 {100, "ru", "fr", QStringLiteral("--deflang fr unknown")}};
    for (const sCase& c : cases) {
        // The captured texts add up, so they are cleared before the exact comparison below.
        f.boxes.texts.clear();
        // The requests fail for one reason at a time: 99 comes with a valid language, and the
        // wrong languages come with version 100, which is installed.
        EXPECT_FALSE(f.catalogue.ExportTexts({f.Out(), c.version, QString::fromLatin1(c.lang), QString::fromLatin1(c.defLang)}));
        EXPECT_EQ(f.boxes.texts, QStringList{c.message});
        // A refused request must not leave even an empty file behind.
        EXPECT_FALSE(QFile::exists(f.Out()));
    }
}

// A file that cannot be written where it is asked for says why, as every writer does: what
// is there is neither written into nor replaced.
TEST(CatalogueExport, AFileThatCannotBeWrittenSaysWhy)
{
    ExportFolder f;
    WriteVersionFile(f.Program("USM_100.tvq"), {Line(1, QStringLiteral("A-1"), QStringLiteral("V"))});
    ASSERT_TRUE(f.catalogue.Load(f.program.path(), f.settings.path()));
    const QString at = f.settings.path() + QStringLiteral("/out.txt");
    const struct
    {
        const char* what;
        QString path;
        // Empty where nothing has to be created, as for the missing folder.
        std::optional<eNotAFile> kind;
        QString reason;
    } cases[] = {
        {"a missing folder", f.settings.path() + QStringLiteral("/missing/folder/out.txt"), std::nullopt,
         FileErrorText(ENOENT)},
        {"a pipe", at, eNotAFile::Fifo, LoadLangString(IDS_NOT_A_REGULAR_FILE)},
        {"a link to a device", at, eNotAFile::DevZeroLink, LoadLangString(IDS_NOT_A_REGULAR_FILE)},
        {"a folder", at, eNotAFile::Folder, FileErrorText(EISDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind) {
            ASSERT_TRUE(MakeNotAFile(*c.kind, c.path));
        }
        f.boxes.texts.clear();
        // Starts as true, so an export that never gets to its result counts as a failure.
        bool exported = true;
        // Opening a pipe can wait for the other end without limit, so the export runs inside
        // ReadWithin. The path is passed on only for the pipe.
        ReadWithin(c.what, 1000, false, c.kind == eNotAFile::Fifo ? c.path : QString(),
                   [&] { exported = f.catalogue.ExportTexts({c.path, 100, QStringLiteral("pl"), QString()}); });
        EXPECT_FALSE(exported);
        EXPECT_EQ(f.boxes.texts, QStringList{QStringLiteral("can't open %1: %2").arg(c.path, c.reason)});
        if (c.kind) {
            // What stood there must not have become a regular file. isFile follows links, so a
            // link is asked for separately.
            EXPECT_FALSE(QFileInfo(c.path).isFile() && !QFileInfo(c.path).isSymLink());
        }
        // Three cases share one path, so it has to be free again for the next. remove takes away
        // the pipe or the link, rmdir the empty folder; the call that does not fit simply fails.
        QFile::remove(c.path);
        QDir().rmdir(c.path);
    }
}

// A disk with room for part of the export: the box says why, also where the system cut a
// write short and Qt kept no reason, and the file exported before stays. A short export stays
// in the save's buffer until the end, a long one is written at once.
TEST(CatalogueExport, AFullDiskKeepsTheFileAndSaysWhy)
{
    for (const int lines : {3, 200}) {
        SCOPED_TRACE(testing::Message() << lines << " lines");
        ExportFolder f;
        QStringList version;
        for (int n = 1; n <= lines; ++n)
            version << Line(n, QStringLiteral("A-%1").arg(n), QStringLiteral("V%1").arg(n), 2, QStringLiteral("Float"),
                            QStringLiteral("A"), QStringLiteral("bar"), QStringLiteral("%f"), QString(),
                            QStringLiteral("Wert %1 ").arg(n).repeated(12), QStringLiteral("Value %1 ").arg(n).repeated(12));
        WriteVersionFile(f.Program("USM_100.tvq"), version);
        ASSERT_TRUE(f.catalogue.Load(f.program.path(), f.settings.path()));
        CSmallDisk disk;
        QV_REQUIRE_SMALL_DISK(disk);
        const QString out = disk.Path("out.txt");
        // The first export has the whole disk, and its size is the measure for the space used
        // below.
        ASSERT_TRUE(f.catalogue.ExportTexts({out, 100, QStringLiteral("pl"), QStringLiteral("de")}));
        const QByteArray before = ReadFile(out);
        // The second export is about as long as the first, so half that size leaves it room for a
        // part only.
        disk.Fill(before.size() / 2);
        // The default language changes from German to English, so the content would differ if the
        // old file had been replaced.
        EXPECT_FALSE(f.catalogue.ExportTexts({out, 100, QStringLiteral("pl"), QStringLiteral("en")}));
        EXPECT_EQ(f.boxes.texts, QStringList{QStringLiteral("Error writing %1: %2").arg(out, NoRoomText())});
        EXPECT_EQ(ReadFile(out), before);
    }
}

TEST(CatalogueExport, MenusEnumerationsAndSelectors)
{
    ExportFolder f;
    const QString hdrA = Line(65535, QStringLiteral("A-0"), QStringLiteral("H"), 0, QStringLiteral("Integer"), QStringLiteral("A"), QString(),
                              QStringLiteral("%d"), QString(), QStringLiteral("Kopf A"), QStringLiteral("Head A"));
    WriteVersionFile(f.Program("USM_100.tvq"),
                     {hdrA,
                      Line(1, QStringLiteral("A-1"), QStringLiteral("Sw"), 1, QStringLiteral("Menue"), QStringLiteral("N"), QString(), QStringLiteral("{Aus|Ein}"),
                           QStringLiteral("{Off|On}"), QStringLiteral("Schalter"), QStringLiteral("Switch")),
                      Line(2, QStringLiteral("A-2"), QStringLiteral("V"), 2, QStringLiteral("Float"), QStringLiteral("A"), QStringLiteral("&Sw"), QStringLiteral("%f"),
                           QString(), QStringLiteral("Wert"), QStringLiteral("Value")),
                      Line(4, QStringLiteral("B-1"), QStringLiteral("W"), 2, QStringLiteral("Float"), QStringLiteral("A"), QStringLiteral("bar"), QStringLiteral("%f"),
                           QString(), QStringLiteral("Druck"), QStringLiteral("Pressure"))});
    // The Polish file translates W alone and is written in code page 1250, so the export can show
    // both a translated row and rows that fall back.
    WriteScrambled(f.Program("USM_100_pl.tvq"), QStringLiteral("W;bar;;Ciśnienie;Opis\n"), 1250);
    ASSERT_TRUE(f.catalogue.Load(f.program.path(), f.settings.path()));
    // With German as the default language the German texts appear, for W too, although a Polish
    // one exists. The unit of V stays empty because it refers to a selector and is no text to
    // translate.
    ASSERT_TRUE(f.catalogue.ExportTexts({f.Out(), 100, QStringLiteral("pl"), QStringLiteral("de")}));
    EXPECT_EQ(ReadFile(f.Out()), QByteArrayLiteral("#Macro;Unit;Menu Text;Text;Description\r\n"
                                                   "HEAD_A;;;Kopf A;\r\n"
                                                   "Sw;;{Aus|Ein};Schalter;\r\n"
                                                   "V;;;Wert;\r\n"
                                                   "HEAD_B;;;???;\r\n"
                                                   "W;bar;;Druck;\r\n"));
    // With Polish as the default language W shows its Polish text and description, while the other
    // rows fall back to English. The byte 9C is the Polish letter ś in code page 1250.
    ASSERT_TRUE(f.catalogue.ExportTexts({f.Out(), 100, QStringLiteral("pl"), QStringLiteral("pl")}));
    EXPECT_EQ(ReadFile(f.Out()), QByteArrayLiteral("#Macro;Unit;Menu Text;Text;Description\r\n"
                                                   "HEAD_A;;;Head A;\r\n"
                                                   "Sw;;{Off|On};Switch;\r\n"
                                                   "V;;;Value;\r\n"
                                                   "HEAD_B;;;???;\r\n"
                                                   "W;bar;;Ci\x9Cnienie;Opis\r\n"));
}
