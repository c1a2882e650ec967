#pragma once
// The value catalogue: every installed catalogue version with its value definitions and the
// status-bit names. Filled once at start-up from the program folder (or the cache in the
// settings folder) and read-only afterwards.
#include "core/meter/catalogue/BitNames.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CCacheReader;

// The text-export request of the command line.
struct sExportRequest
{
    QString file;    // --wfile
    int version = 0; // --wmv
    QString lang;    // --wlang
    QString defLang; // --deflang
};

class CMatrixCatalogue
{
public:
    CMatrixCatalogue() = default;
    ~CMatrixCatalogue();
    CMatrixCatalogue(const CMatrixCatalogue&) = delete;
    CMatrixCatalogue& operator=(const CMatrixCatalogue&) = delete;

    std::vector<Cusewert*> heads;
    std::vector<Cusewert*> definitions; // owned
    std::vector<CUSMWerte*> versions;   // owned, newest first
    CBitValues bitValues;               // owned
    bool collecting = false;
    QStringList missing;

    // Start-up load from the program folder, through the cache in the settings folder.
    bool Load(const QString& programDir, const QString& settingsDir);
    // True when the last Load came from the cache.
    bool LoadedFromCache() const { return m_fromCache; }

    Cusewert* FindByMacro(const CCatalogueMeter* meter, const QString& macro);
    CUSMWerte* FindVersion(int number, bool fallback) const;

    // --- reading the source files ---
    CUSMWerte* LoadVersion(int number);
    Cusewert* ParseLine(const QStringList& columns, const QString& path, CUSMWerte* version);
    static void ParseMenu(const QString& column, QStringList& target);
    void LoadOverlayRu(CUSMWerte* version);
    void LoadOverlayPl(CUSMWerte* version);
    void LoadOverlayEs(CUSMWerte* version);
    void ReadBitNames(const QString& fileName, int language);
    // The descrambled text of a version file into a created version; false after telling
    // the user what is wrong.
    bool ParseVersionText(CUSMWerte* version, QByteArray text);
    // The descrambled text of an overlay file, applied after the language's defaults.
    void ParseOverlayText(CUSMWerte* version, int language, const QString& path, const QByteArray& text);

    // --- cache ---
    static QString CachePath(const QString& settingsDir);
    void WriteCache(std::int64_t newestTime, std::uint32_t crc) const;
    bool ReadCache(std::int64_t newestTime, std::uint32_t crc);
    // The cache file's contents; false leaves the catalogue empty.
    bool ReadCacheBytes(const QByteArray& bytes, std::int64_t newestTime, std::uint32_t crc);

    // --- text export and missing values ---
    bool ExportTexts(const sExportRequest& request) const;
    void StartCollectingMissing() { collecting = true; }
    QString FormatMissingMacros();

    void Clear();

private:
    void LoadOverlay(CUSMWerte* version, int language);
    void AddDefinition(CUSMWerte* version, Cusewert* def);
    void ResolveUnitSelectors(CUSMWerte* version);
    bool ReadCacheSections(CCacheReader& in);

    static CMatrixCatalogue* s_loaded; // the catalogue of the running program
    friend const CUSMWerte* NewestCatalogueVersion();

    QString m_programDir;
    QString m_settingsDir;
    bool m_fromCache = false;
};

QString MakeVersionFileName(int number);
// The newest version of the loaded catalogue (the one the application owns), or none.
const CUSMWerte* NewestCatalogueVersion();
struct sVersionFile
{
    int number;
    QString path;
};
// The version files of a program folder, unsorted.
std::vector<sVersionFile> FindVersionFiles(const QString& programDir);
// Lets the next invalid data format show its warning again (a new run).
void ResetCatalogueFormatWarning();
// The stamp of this build that a cache file must carry (27 characters and a zero).
QByteArray CacheBuildStamp();
// Appends the checksum that closes a cache file: the CRC-32 of every byte before it.
void SealCacheBytes(QByteArray& bytes);
