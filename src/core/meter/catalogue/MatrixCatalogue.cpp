/*
 * Finds the version files of the program folder and fills the catalogue from them, or from the
 * cache when that still matches. Load empties the old contents first, then derives the newest file
 * time and a CRC over the version numbers; with these two values the cache is read and written.
 * Without a usable cache it reads the bit names, then each version followed by its three overlays,
 * and writes the cache last. The catalogue owns its definitions and versions, so pointers handed
 * out by the lookups end with the next Clear or Load.
 */
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/textids/UiTextIds.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <zlib.h>

namespace {

// Load passes the position in this list on as the language number, so the order must follow the
// language constants.
const char* const kBitNameFiles[kLanguageCount] = {"bitnames_de.xml", "bitnames_en.xml", "bitnames_ru.xml",
                                                   "bitnames_pl.xml", "bitnames_es.xml"};
const char* const kOverlaySuffixes[] = {"_ru", "_pl", "_es"};

// A missing file counts 0.
std::int64_t ModTime(const QString& path)
{
    // Load starts its maximum at 0, so an absent overlay leaves the newest time as it is.
    return FileExists(path) ? GetFileModTime(path) : 0;
}

// "USM_%d%n" followed by exactly ".tvq".
bool ParseVersionFileName(const QString& name, int* number)
{
    // USM_12.tvq has ten characters; without the four of the prefix and the four of the suffix, 12
    // is left.
    if (!name.startsWith(u"USM_") || !name.endsWith(u".tvq"))
        return false;
    const QString digits = name.mid(4, name.size() - 8);
    if (digits.isEmpty())
        return false;
    // A sign may stand only in front of at least one digit. The overlay name USM_12_ru.tvq leaves
    // 12_ru and fails here, so overlays are not taken for versions.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (!digits[i].isDigit() && !(i == 0 && (digits[i] == u'-' || digits[i] == u'+') && digits.size() > 1))
            return false;
    }
    // The conversion still fails for a number beyond the range of int.
    bool ok = false;
    *number = digits.toInt(&ok);
    return ok;
}

} // namespace

CMatrixCatalogue* CMatrixCatalogue::s_loaded = nullptr;

const CUSMWerte* NewestCatalogueVersion()
{
    const CMatrixCatalogue* catalogue = CMatrixCatalogue::s_loaded;
    return catalogue && !catalogue->versions.empty() ? catalogue->versions.front() : nullptr;
}

CMatrixCatalogue::~CMatrixCatalogue()
{
    Clear();
    // Another catalogue may have loaded since; its pointer must then stay.
    if (s_loaded == this)
        s_loaded = nullptr;
}

void CMatrixCatalogue::Clear()
{
    // The definitions are deleted through the owning list alone; heads is just emptied.
    for (Cusewert* def : definitions)
        delete def;
    definitions.clear();
    heads.clear();
    for (CUSMWerte* version : versions)
        delete version;
    versions.clear();
    bitValues.Clear();
}

std::vector<sVersionFile> FindVersionFiles(const QString& programDir)
{
    std::vector<sVersionFile> files;
    // Every name counts, also one that leads to no file (a pipe, a device, a folder): its
    // version is refused when it is read, not taken for missing.
    const QFileInfoList entries = QDir(programDir).entryInfoList(
        {QStringLiteral("*.tvq")}, QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        int number = 0;
        if (ParseVersionFileName(entry.fileName(), &number))
            files.push_back({number, entry.filePath()});
    }
    return files;
}

bool CMatrixCatalogue::Load(const QString& programDir, const QString& settingsDir)
{
    Clear();
    m_programDir = programDir;
    m_settingsDir = settingsDir;
    m_fromCache = false;
    // From here on NewestCatalogueVersion looks into this object, even while its versions are
    // still being read.
    s_loaded = this;

    std::vector<int> numbers;
    std::int64_t newest = 0;
    for (const sVersionFile& file : FindVersionFiles(programDir)) {
        numbers.push_back(file.number);
        newest = std::max(newest, ModTime(file.path));
        // Every overlay counts, so that a changed translation is never hidden by the cache.
        const QString stem = file.path.left(file.path.size() - 4);
        for (const char* suffix : kOverlaySuffixes)
            newest = std::max(newest, ModTime(stem + QLatin1String(suffix) + QStringLiteral(".tvq")));
    }
    // The CRC depends on this order and the versions are loaded in it. The folder listing goes by
    // name, which would put USM_10 before USM_9.
    std::sort(numbers.begin(), numbers.end(), [](int a, int b) { return CompareVersionsDescending(a, b) < 0; });
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int number : numbers) {
        // The bytes are laid out lowest first, so the CRC does not depend on the host's byte
        // order: 300 gives 44, 1, 0, 0.
        const unsigned char le[4] = {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                                     static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
        crc = crc32(crc, le, 4);
    }
    for (const char* name : kBitNameFiles)
        newest = std::max(newest, ModTime(programDir + QLatin1Char('/') + QLatin1String(name)));

    // A folder without version files never loads, not even from an old cache.
    if (numbers.empty()) {
        ShowMessageBox(MB_ICONWARNING, u"Fatal: kein tvq-File in %s gefunden.\nBitte installieren Sie %s neu.", programDir,
                       LoadLangString(IDS_PRODUCT_NAME));
        return false;
    }
    // The CRC is needed beside the time because removing an older version need not change the
    // newest time.
    if (newest != 0 && ReadCache(newest, static_cast<std::uint32_t>(crc))) {
        m_fromCache = true;
        qCInfo(lcCatalogue) << numbers.size() << "versions from the cache in" << settingsDir;
        return true;
    }
    for (int language = 0; language < kLanguageCount; ++language)
        ReadBitNames(QLatin1String(kBitNameFiles[language]), language);
    for (int number : numbers) {
        // One version that fails ends the whole load before WriteCache, so a partial catalogue is
        // not cached.
        CUSMWerte* version = LoadVersion(number);
        if (!version)
            return false;
        LoadOverlayRu(version);
        LoadOverlayPl(version);
        LoadOverlayEs(version);
    }
    WriteCache(newest, static_cast<std::uint32_t>(crc));
    qCInfo(lcCatalogue) << numbers.size() << "versions read from" << programDir;
    return true;
}

Cusewert* CMatrixCatalogue::FindByMacro(const CCatalogueMeter* meter, const QString& macro)
{
    // A meter with a version is answered from that version alone, without falling back to heads.
    // Without a meter the heads are searched, and a meter without a version finds nothing.
    const CUSMWerte* version = meter ? meter->GetUsmWerte() : nullptr;
    if (meter && version) {
        if (Cusewert* def = version->FindByMacro(macro))
            return def;
    } else if (!meter) {
        for (Cusewert* def : heads) {
            if (def->macro == macro)
                return def;
        }
    }
    // While collecting, a macro that was not found is noted once, however often it is asked for.
    if (collecting && !missing.contains(macro))
        missing.append(macro);
    return nullptr;
}

CUSMWerte* CMatrixCatalogue::FindVersion(int number, bool fallback) const
{
    for (CUSMWerte* version : versions) {
        if (version->versionNumber == number)
            return version;
    }
    // With versions 12 and 10 loaded, asking for 11 gives 12 with fallback and null without it.
    return fallback && !versions.empty() ? versions.front() : nullptr;
}
