// The catalogue cache: a full load and a cache load give the same objects; a cache that is
// stale, from another build, truncated or tampered with is rejected silently.
#include "CatalogueTestSupport.h"
#include "core/platform/RuntimeLocale.h"
#include "support/ToolRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

namespace {

int IndexOf(const std::vector<Cusewert*>& defs, const Cusewert* d)
{
    if (!d)
        return -1;
    const auto it = std::find(defs.begin(), defs.end(), d);
    return it == defs.end() ? -2 : static_cast<int>(it - defs.begin());
}

void ExpectSameDefinition(const CMatrixCatalogue& a, const Cusewert* x, const CMatrixCatalogue& b, const Cusewert* y)
{
    SCOPED_TRACE(x->macro.toStdString());
    EXPECT_EQ(x->macro, y->macro);
    EXPECT_EQ(x->versionBits, y->versionBits);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(x->spare[i], y->spare[i]);
    EXPECT_EQ(IndexOf(a.definitions, x->nextVariant), IndexOf(b.definitions, y->nextVariant));
    EXPECT_EQ(x->reg, y->reg);
    EXPECT_EQ(x->count, y->count);
    EXPECT_EQ(x->coordLetters, y->coordLetters);
    EXPECT_EQ(x->coordNumber, y->coordNumber);
    EXPECT_EQ(x->type, y->type);
    EXPECT_EQ(x->accessClass, y->accessClass);
    EXPECT_EQ(x->isUnsigned, y->isUnsigned);
    EXPECT_EQ(x->isHex, y->isHex);
    EXPECT_EQ(x->advanced, y->advanced);
    EXPECT_EQ(x->protection, y->protection);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(x->units[i], y->units[i]);
    for (int l = 0; l < kLanguageCount; ++l) {
        EXPECT_EQ(x->enums[l], y->enums[l]);
        EXPECT_EQ(x->descriptions[l], y->descriptions[l]);
        EXPECT_EQ(x->texts[l], y->texts[l]);
    }
    for (int o = 0; o < kOverlayCount; ++o)
        EXPECT_EQ(x->overlaid[o], y->overlaid[o]) << "overlay " << o;
    EXPECT_EQ(IndexOf(a.definitions, x->unitSelector), IndexOf(b.definitions, y->unitSelector));
    EXPECT_EQ(x->format, y->format);
    EXPECT_EQ(x->bitNames ? x->bitNames->index : -1, y->bitNames ? y->bitNames->index : -1);
}

// Every set, definition, version, ring, unit selector and head, except the Polish and
// Spanish overlaid flags, which the cache does not keep.
void ExpectSameCatalogue(const CMatrixCatalogue& a, const CMatrixCatalogue& b)
{
    ASSERT_EQ(a.bitValues.size(), b.bitValues.size());
    for (size_t i = 0; i < a.bitValues.size(); ++i) {
        const CBitNames* x = a.bitValues[i];
        const CBitNames* y = b.bitValues[i];
        EXPECT_EQ(x->macro, y->macro);
        EXPECT_EQ(x->index, y->index);
        EXPECT_EQ(x->pathPosition, y->pathPosition);
        EXPECT_EQ(x->firstVersion, y->firstVersion);
        EXPECT_EQ(x->lastVersion, y->lastVersion);
        EXPECT_EQ(x->status, y->status);
        for (int bit = 0; bit < kStatusBits; ++bit) {
            EXPECT_EQ(x->red[bit], y->red[bit]);
            for (int l = 0; l < kLanguageCount; ++l)
                EXPECT_EQ(x->names[l][bit], y->names[l][bit]);
        }
    }
    ASSERT_EQ(a.definitions.size(), b.definitions.size());
    for (size_t i = 0; i < a.definitions.size(); ++i)
        ExpectSameDefinition(a, a.definitions[i], b, b.definitions[i]);
    ASSERT_EQ(a.versions.size(), b.versions.size());
    for (size_t v = 0; v < a.versions.size(); ++v) {
        const CUSMWerte* x = a.versions[v];
        const CUSMWerte* y = b.versions[v];
        EXPECT_EQ(x->versionNumber, y->versionNumber);
        EXPECT_EQ(x->filePath, y->filePath);
        EXPECT_EQ(x->versionBit, y->versionBit);
        ASSERT_EQ(x->size(), y->size());
        for (size_t i = 0; i < x->size(); ++i)
            EXPECT_EQ(IndexOf(a.definitions, (*x)[i]), IndexOf(b.definitions, (*y)[i]));
        for (int l = 0; l < kLanguageCount; ++l)
            EXPECT_EQ(x->headers[l], y->headers[l]);
        for (int o = 0; o < kOverlayCount; ++o)
            EXPECT_EQ(x->headerOverlaid[o], y->headerOverlaid[o]) << "overlay " << o;
        EXPECT_EQ(x->pathNumbers, y->pathNumbers);
    }
    ASSERT_EQ(a.heads.size(), b.heads.size());
    for (size_t i = 0; i < a.heads.size(); ++i)
        EXPECT_EQ(IndexOf(a.definitions, a.heads[i]), IndexOf(b.definitions, b.heads[i]));
}

// The authored program-folder data as the build placed it beside the executables.
QString BuildProgramDir()
{
    return QCoreApplication::applicationDirPath();
}

struct CacheFolder : sCatalogueDirs
{
    CMessageBoxCapture boxes;
    CacheFolder()
    {
        // A copy of the authored data, so that tests may touch and break files.
        for (const QString& name : QDir(BuildProgramDir()).entryList({QStringLiteral("*.tvq"), QStringLiteral("bitnames_*.xml")}, QDir::Files))
            QFile::copy(BuildProgramDir() + QLatin1Char('/') + name, Program(name));
    }
    QString Cache() const { return CMatrixCatalogue::CachePath(settings.path()); }
    bool Load(CMatrixCatalogue& c) { return c.Load(program.path(), settings.path()); }
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CatalogueCache, FullLoadThenCacheLoadGiveTheSameCatalogue)
{
    CacheFolder f;
    CMatrixCatalogue full;
    ASSERT_TRUE(f.Load(full));
    EXPECT_FALSE(full.LoadedFromCache());
    ASSERT_TRUE(QFile::exists(f.Cache()));
    CMatrixCatalogue cached;
    ASSERT_TRUE(f.Load(cached));
    EXPECT_TRUE(cached.LoadedFromCache());
    ExpectSameCatalogue(full, cached);
    EXPECT_TRUE(f.boxes.texts.isEmpty()) << f.boxes.texts.join(u'\n').toStdString();
    // A menu between two with headers has none, before and after the cache.
    SelectRuntimeLocale(LANG_DE);
    CFakeMeter meter(cached.versions[0]);
    Cusewert orphan;
    orphan.coordLetters = QStringLiteral("I");
    EXPECT_EQ(orphan.GetMenuName(&meter), QStringLiteral("???"));
    orphan.coordLetters = QStringLiteral("H");
    EXPECT_EQ(orphan.GetMenuName(&meter), QStringLiteral("H: Stützstellen"));
    EXPECT_GE(full.versions.size(), 3u);
}

TEST(CatalogueCache, StaleOrForeignCacheIsRejected)
{
    CacheFolder f;
    {
        CMatrixCatalogue c;
        ASSERT_TRUE(f.Load(c));
    }
    const QByteArray good = ReadAll(f.Cache());
    ASSERT_EQ(good.left(28), CacheBuildStamp());
    // The stamp names this very build: the build id the linker gave the executable.
    const sRunResult readelf = RunProgram(QStringLiteral("readelf"), {QStringLiteral("-n"), QCoreApplication::applicationFilePath()});
    ASSERT_EQ(readelf.exitCode, 0) << readelf.Transcript();
    const QString notes = readelf.Text();
    const qsizetype at = notes.indexOf(QLatin1String("Build ID: "));
    ASSERT_GE(at, 0) << notes.toStdString();
    EXPECT_EQ(QString::fromLatin1(CacheBuildStamp().left(27)), "TVQBIN " + notes.mid(at + 10, 20));

    // One byte of the stamp changed.
    QByteArray foreign = good;
    foreign[10] = foreign[10] ^ 1;
    WriteBytes(f.Cache(), foreign);
    CMatrixCatalogue a;
    ASSERT_TRUE(f.Load(a));
    EXPECT_FALSE(a.LoadedFromCache());

    // A version file touched later than the cache.
    CMatrixCatalogue b;
    ShiftModTime(f.Program("USM_146.tvq"), 5);
    ASSERT_TRUE(f.Load(b));
    EXPECT_FALSE(b.LoadedFromCache());
    // ... while a file set back in time keeps the cache valid.
    ShiftModTime(f.Program("USM_146.tvq"), -100);
    CMatrixCatalogue c;
    ASSERT_TRUE(f.Load(c));
    EXPECT_TRUE(c.LoadedFromCache());

    // Another set of versions changes the CRC.
    QFile::remove(f.Program("USM_145.tvq"));
    CMatrixCatalogue d;
    ASSERT_TRUE(f.Load(d));
    EXPECT_FALSE(d.LoadedFromCache());
    EXPECT_EQ(d.versions.size(), 2u);
}

TEST(CatalogueCache, TruncatedOrTamperedCacheIsRejected)
{
    CacheFolder f;
    CMatrixCatalogue reference;
    ASSERT_TRUE(f.Load(reference));
    const QByteArray good = ReadAll(f.Cache());
    // Every truncation, and garbage after the last record.
    QList<QByteArray> bad;
    for (qsizetype n : {qsizetype(0), qsizetype(27), qsizetype(40), qsizetype(41), good.size() / 3, good.size() / 2, good.size() - 1})
        bad.append(good.left(n));
    bad.append(good + QByteArrayLiteral("x"));
    for (const QByteArray& bytes : bad) {
        WriteBytes(f.Cache(), bytes);
        CMatrixCatalogue c;
        ASSERT_TRUE(f.Load(c));
        EXPECT_FALSE(c.LoadedFromCache()) << bytes.size();
        ExpectSameCatalogue(reference, c);
    }
    EXPECT_TRUE(f.boxes.texts.isEmpty());
}

TEST(CatalogueCache, EveryDamagedByteRejectsTheFile)
{
    CacheFolder f;
    CMatrixCatalogue reference;
    ASSERT_TRUE(f.Load(reference));
    const QByteArray good = ReadAll(f.Cache());
    // The reader is given the time and version CRC the file itself holds, so that the body
    // checksum is the only thing that can reject a damaged byte.
    std::int64_t storedTime = 0;
    std::uint32_t storedCrc = 0;
    std::memcpy(&storedTime, good.constData() + 28, sizeof storedTime);
    std::memcpy(&storedCrc, good.constData() + 36, sizeof storedCrc);
    {
        CMatrixCatalogue intact;
        ASSERT_TRUE(intact.ReadCacheBytes(good, storedTime, storedCrc));
    }
    // Every byte of the header and the last ones, and a spread over the records; each
    // flipped in one bit and in all of them.
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < 64; ++i)
        positions << i;
    for (qsizetype i = 64; i < good.size() - 8; i += std::max<qsizetype>(1, good.size() / 300))
        positions << i;
    for (qsizetype i = good.size() - 8; i < good.size(); ++i)
        positions << i;
    for (const qsizetype at : positions) {
        for (const char mask : {'\x01', '\xFF'}) {
            QByteArray bad = good;
            bad[at] = static_cast<char>(bad[at] ^ mask);
            CMatrixCatalogue c;
            EXPECT_FALSE(c.ReadCacheBytes(bad, storedTime, storedCrc)) << at;
            EXPECT_TRUE(c.definitions.empty()) << at;
        }
    }
    // The file as written is taken, and a damaged one is replaced by the next full load.
    CMatrixCatalogue intact;
    ASSERT_TRUE(f.Load(intact));
    EXPECT_TRUE(intact.LoadedFromCache());
    QByteArray bad = good;
    bad[good.size() / 2] = static_cast<char>(bad[good.size() / 2] ^ 0x10);
    WriteBytes(f.Cache(), bad);
    CMatrixCatalogue rebuilt;
    ASSERT_TRUE(f.Load(rebuilt));
    EXPECT_FALSE(rebuilt.LoadedFromCache());
    EXPECT_EQ(ReadAll(f.Cache()), good);
}

TEST(CatalogueCache, IndexOutOfRangeLeavesTheCatalogueEmpty)
{
    sCatalogueDirs dirs;
    CMessageBoxCapture boxes;
    const QStringList lines = {Line(1, QStringLiteral("A-1"), QStringLiteral("V1")), Line(3, QStringLiteral("A-2"), QStringLiteral("V2")),
                               Line(5, QStringLiteral("A-3"), QStringLiteral("V3")), Line(7, QStringLiteral("A-4"), QStringLiteral("V4")),
                               Line(9, QStringLiteral("A-5"), QStringLiteral("V5"))};
    WriteVersionFile(dirs.Program("USM_100.tvq"), lines);
    CMatrixCatalogue full;
    ASSERT_TRUE(full.Load(dirs.program.path(), dirs.settings.path()));
    ASSERT_EQ(full.definitions.size(), 5u);
    QByteArray bytes = ReadAll(CMatrixCatalogue::CachePath(dirs.settings.path()));
    // The version record lists indexes 0..4; its first one is right after its count (5).
    const QByteArray list = QByteArray::fromHex("050000000000000001000000");
    const qsizetype at = bytes.indexOf(list);
    ASSERT_GT(at, 0);
    // Sealed anew, so that the index check and not the checksum rejects it.
    bytes.chop(4);
    bytes[at + 4] = 5;
    SealCacheBytes(bytes);
    WriteBytes(CMatrixCatalogue::CachePath(dirs.settings.path()), bytes);
    CMatrixCatalogue probe;
    ASSERT_TRUE(probe.Load(dirs.program.path(), dirs.settings.path()) );
    EXPECT_FALSE(probe.LoadedFromCache());
    // ReadCache alone fails and leaves nothing behind.
    WriteBytes(CMatrixCatalogue::CachePath(dirs.settings.path()), bytes);
    CMatrixCatalogue direct;
    EXPECT_FALSE(direct.ReadCache(0, 0));
    EXPECT_TRUE(direct.definitions.empty());
    EXPECT_TRUE(direct.versions.empty());
    EXPECT_TRUE(direct.bitValues.empty());
}

TEST(CatalogueCache, TooLongTextMakesEveryStartReadTheSources)
{
    sCatalogueDirs dirs;
    CMessageBoxCapture boxes;
    WriteVersionFile(dirs.Program("USM_100.tvq"), {Line(1, QStringLiteral("A-1"), QStringLiteral("V"), 2, QStringLiteral("Float"), QStringLiteral("A"),
                                                        QString(), QStringLiteral("%f"), QString(), QString(201, u'x'))});
    for (int start = 0; start < 2; ++start) {
        CMatrixCatalogue c;
        ASSERT_TRUE(c.Load(dirs.program.path(), dirs.settings.path()));
        EXPECT_FALSE(c.LoadedFromCache());
    }
}

TEST(CatalogueCache, OldCacheDoesNotStandInForMissingVersionFiles)
{
    CacheFolder f;
    {
        CMatrixCatalogue c;
        ASSERT_TRUE(f.Load(c));
    }
    for (const QString& name : QDir(f.program.path()).entryList({QStringLiteral("*.tvq")}))
        QFile::remove(f.Program(name));
    CMatrixCatalogue c;
    EXPECT_FALSE(f.Load(c));
    EXPECT_EQ(f.boxes.texts.size(), 1);
}
