// Template files in both encodings, the editor's byte-exact save, and the cached lists of
// the template folders.
#include "core/config/templates/TemplateFile.h"
#include "core/config/templates/TemplateFolders.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/CodePage.h"
#include "support/ExpertPass.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>

namespace {

// A failed ASSERT returns only from this helper, so the calling test is marked as failed but runs
// on. The file is closed when the QFile goes out of scope, so its bytes are on disk before the
// caller reads them.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Utf16(const QString& text)
{
    // The units are copied in the machine's own byte order, which matches the FF FE mark only on a
    // little-endian machine. size() counts 16-bit units, hence two bytes for each.
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(TemplateFile, LinesInBothEncodingsAndAByteExactSave)
{
    QTemporaryDir dir;
    // Must come before the file without a mark is read: its bytes are written in code page 1252,
    // and the language chosen here decides how they are decoded.
    SelectRuntimeLocale(0);
    const QString unicode = dir.filePath("u.rpr");
    WriteBytes(unicode, Utf16(QStringLiteral("$(TEXT)Prüfer\r\n\n$(FF)  \n")));
    QStringList lines;
    ASSERT_TRUE(ReadTemplateLines(unicode, lines));
    EXPECT_EQ(lines, QStringList({"$(TEXT)Prüfer", "", "$(FF)  "}));
    // The empty line is dropped and the spaces after $(FF) are cut, so three lines become two.
    EXPECT_EQ(KeptTemplateLines(lines), QStringList({"$(TEXT)Prüfer", "$(FF)"}));

    // Without the byte-order mark: the language's code page.
    const QString ansi = dir.filePath("a.rpr");
    WriteBytes(ansi, WideToCodePage(u"$(TEXT)Größe\n$(TEXT)ohne Zeilenende", 1252));
    ASSERT_TRUE(ReadTemplateLines(ansi, lines));
    EXPECT_EQ(lines, QStringList({"$(TEXT)Größe", "$(TEXT)ohne Zeilenende"}));

    // The editor's form: FF FE, every line with its "\n", empty ones kept.
    const QString saved = dir.filePath("s.rpr");
    ASSERT_TRUE(SaveTemplateFile(ExpertPass<EAct::ReportEditor>(), saved, {"$(TEXT)Prüfer", "", "$(FF)"}));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Utf16(QStringLiteral("$(TEXT)Prüfer\n\n$(FF)\n")));
    ASSERT_TRUE(ReadTemplateLines(saved, lines));
    EXPECT_EQ(lines, QStringList({"$(TEXT)Prüfer", "", "$(FF)"}));

    EXPECT_FALSE(ReadTemplateLines(dir.filePath("none.rpr"), lines));
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(SaveTemplateFile(ExpertPass<EAct::ReportEditor>(), dir.filePath("no/such/folder/x.rpr"), {"x"}));
}

TEST(TemplateFolders, SortedTemplatesRefreshedWhenTheFolderChanges)
{
    QTemporaryDir dir;
    EXPECT_EQ(TemplateFolder(TEMPLATE_GROUP_CURVE, "/prog", "/docs", "en"), "/prog/rpr_kk_en");
    EXPECT_EQ(TemplateFolder(TEMPLATE_GROUP_PREDEFINED, "/prog", "/docs", "de"), "/prog/rpr_cust_de");
    EXPECT_EQ(TemplateFolder(TEMPLATE_GROUP_CERTIFICATES, "/prog", "/docs", "pl"), "/prog/rpr_test_cert_pl");
    EXPECT_EQ(TemplateFolder(TEMPLATE_GROUP_USER, "/prog", "/docs", "de"), "/docs");

    const QString folder = dir.path();
    // The ending is matched by case, so x.RPR stays out. B.rpr and b.rpr are separate files only
    // on a case-sensitive file system.
    for (const char* name : {"b.rpr", "a.rpr", "B.rpr", "note.txt", "x.RPR"})
        WriteBytes(QDir(folder).filePath(name), "x");
    // A folder must not be listed, even with a matching name.
    QDir(folder).mkdir("folder.rpr");
    sRprCache cache;
    ReadTemplateFolder(cache, TEMPLATE_GROUP_USER, folder);
    QStringList names;
    for (const sRpr& entry : cache.entries)
        names << entry.name;
    EXPECT_EQ(names, QStringList({"B.rpr", "a.rpr", "b.rpr"})); // ordinal order
    EXPECT_EQ(cache.entries[1].path, QDir(folder).filePath("a.rpr"));

    // A new file shows only once the folder's time is later than the list's.
    WriteBytes(QDir(folder).filePath("c.rpr"), "x");
    const std::filesystem::path path = folder.toStdString();
    const auto read = std::filesystem::last_write_time(path);
    // Writing c.rpr may itself move the folder's time, so the time is set by hand: five seconds
    // back is older than the list, and the three cached entries stay.
    std::filesystem::last_write_time(path, read - std::chrono::seconds(5));
    ReadTemplateFolder(cache, TEMPLATE_GROUP_USER, folder);
    EXPECT_EQ(cache.entries.size(), 3u);
    // Ten seconds ahead is later than the list, so the folder is read again and c.rpr makes four.
    std::filesystem::last_write_time(path, read + std::chrono::seconds(10));
    ReadTemplateFolder(cache, TEMPLATE_GROUP_USER, folder);
    EXPECT_EQ(cache.entries.size(), 4u);
}

} // namespace
