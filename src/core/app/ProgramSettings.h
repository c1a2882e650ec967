#pragma once
// The program's options (section "Settings"), read once at start-up and written once at
// shut-down, and the 44-byte window-placement record that "Winpos" and "KennKorrWinpos"
// hold.
#include "core/util/Ini.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>

inline const QString LASTDIRS_SECTION = QStringLiteral("lastselecteddirs");

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;

// The classic window-placement layout: length, flags, show command, minimised and
// maximised positions, normal rectangle (left, top, right, bottom), little-endian.
struct sWindowPlacement
{
    static constexpr int SIZE = 44;
    std::uint32_t flags = 0;
    std::int32_t showCmd = 0;
    std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;

    QRect NormalRect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
    void SetNormalRect(const QRect& r);
    // Before a window shows itself: shown normally unless stored maximised, the normal
    // rectangle fitted to its monitor; returns that rectangle.
    QRect FitForShow(int minWidth, int minHeight);

    QByteArray ToBytes() const;
    // False unless the block holds exactly SIZE bytes.
    bool FromBytes(const QByteArray& bytes);
};

struct sProgramSettings
{
    QString defaultSite;
    sWindowPlacement winpos;
    int language = 0;                    // "Sprache"
    int startScreen = 1;                 // "Startmaske"
    QString defaultList;
    QString defaultPlot;
    QString userDataDir;
    bool rememberUdLast = false;
    bool tooltips = false;
    bool modbusColumn = false;
    bool advancedMode = false;
    bool useMacroForFiltering = false;
    int protTyp = 1;
    int plotExportTyp = 0;
    int logExportTyp = 0;
    int pePrintBreite = 200;
    int pePrintHoehe = 100;
    int pePrintRandLinks = 0;
    int pePrintRandOben = 0;
    int pePrintOrientierung = 0;
    // The paper source as the printer's device mode numbers its bins (7 automatic); 0 until a
    // print dialog was first confirmed.
    int pePrintQuelle = 0;
    bool csvTrennzeichen = false;
    bool csvDezimalpunkt = false;
    QString rawDataRecordDir;
    QString rawDataRecordPattern = QStringLiteral("%u_%H_%M_%S");
    bool rawDataRecordOverwriteExistingFiles = true;
    sWindowPlacement kennKorrWinpos;
    bool kennKorrMethodPwl = false;
    bool kennKorrInputAcfh = false;
    bool enableDdeServer = false;
    bool useLowResolutionGfx = false;
    bool useFilterOnLogExport = true;

    // Reads every key in the table's order; languageDefault is used when "Sprache" is
    // absent or outside 0..4. Absent keys and garbage keep the defaults.
    void Load(const CIni& ini, int languageDefault);
    // Writes every key in the table's order, "enable_ddeserver" last.
    void Save(CIni& ini) const;
};

// The language a first start takes: the user's locale, unless the machine-wide value
// ("Xov"/"Quorval", group "settings", key "Sprache") names one.
int DefaultLanguageIndex();

// The low-resolution option as the store holds it; main() reads it before the window
// system starts, which then runs without high-DPI scaling.
bool ReadLowResolutionOption(const CIni& ini);

// The placement under section/key, or the default rectangle shown normally when the
// block is missing, of the wrong size or off every screen; the rectangle is then made to
// fit its screen with the minimum size.
sWindowPlacement LoadWindowPlacement(const CIni& ini, const QString& section, const QString& key,
                                     const QRect& defaultRect, const QSize& minimum);
// The same against the given monitor areas (the primary one first).
sWindowPlacement LoadWindowPlacement(const CIni& ini, const QString& section, const QString& key,
                                     const QRect& defaultRect, const QSize& minimum, const QList<QRect>& monitors);
