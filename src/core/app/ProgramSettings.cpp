/*
 * Moves the program's options between the settings store and sProgramSettings, and window
 * placements between their stored bytes and a rectangle that fits the screens present. Load takes
 * each fallback from a default-constructed object, so the defaults stand only in the header. It
 * repairs the language index and the user-data folder, and passes both placements through
 * LoadWindowPlacement, which replaces an unusable block before fitting it. Save writes the members
 * back under the same keys, so a key changed in one must be changed in the other.
 */
#include "core/app/ProgramSettings.h"
#include "core/util/Ini.h"
#include "core/util/Monitor.h"

#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <QSettings>

#include <algorithm>

namespace {

bool Flag(const CIni& ini, const QString& key, bool def)
{
    // Options are stored as numbers: 0 is off and anything else on, which fits the 0 or 1 that
    // Save writes for a bool.
    return ini.GetInt(SETTINGS_SECTION, key, def ? 1 : 0) != 0;
}

int LanguageOfLocale(const QLocale& locale)
{
    // These numbers are what "Sprache" stores, so they must not be renumbered. A locale not listed
    // gets 1.
    switch (locale.language()) {
    case QLocale::German: return 0;
    case QLocale::Spanish: return 4;
    case QLocale::Polish: return 3;
    case QLocale::Russian: return 2;
    default: return 1;
    }
}

bool IsValidLanguage(int index)
{
    // The bounds follow the indices LanguageOfLocale returns; a sixth language must raise the
    // upper one, or Load will replace it.
    return index >= 0 && index <= 4;
}

} // namespace

QRect sWindowPlacement::FitForShow(int minWidth, int minHeight)
{
    // A placement stored while the window was minimised would otherwise bring it up minimised;
    // every state but maximised becomes normal.
    if (showCmd != SW_SHOWMAXIMIZED)
        showCmd = SW_SHOWNORMAL;
    QRect normal = NormalRect();
    FitRectToMonitor(normal, minWidth, minHeight, false);
    // The fitted rectangle is written back, so the placement and the returned value agree.
    SetNormalRect(normal);
    return normal;
}

void sWindowPlacement::SetNormalRect(const QRect& r)
{
    left = r.left();
    top = r.top();
    // The record's right and bottom lie one past the last pixel, while QRect::right() is the last
    // pixel itself. With left 10 and width 100, 110 is stored, and NormalRect() takes one off
    // again to get 109 and width 100.
    right = r.left() + r.width();
    bottom = r.top() + r.height();
}

QByteArray sWindowPlacement::ToBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Eleven fields of four bytes make the 44 of SIZE. Their order is the stored format and must
    // stay the same as in FromBytes.
    out << std::uint32_t(SIZE) << flags << showCmd << minX << minY << maxX << maxY << left << top
        << right << bottom;
    return bytes;
}

bool sWindowPlacement::FromBytes(const QByteArray& bytes)
{
    // Checked before a field is touched, so a block of the wrong size leaves the placement as it
    // was.
    if (bytes.size() != SIZE)
        return false;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    // The length is read only to step past it to the flags; the size was already checked on the
    // block itself.
    std::uint32_t length = 0;
    in >> length >> flags >> showCmd >> minX >> minY >> maxX >> maxY >> left >> top >> right >> bottom;
    return in.status() == QDataStream::Ok;
}

void sProgramSettings::Load(const CIni& ini, int languageDefault)
{
    const QString& s = SETTINGS_SECTION;
    const sProgramSettings d; // the defaults
    defaultSite = ini.GetString(s, "DefaultSite", d.defaultSite);
    // QRect takes the second point as the last pixel inside, so the default window is 1306 by
    // 1024.
    winpos = LoadWindowPlacement(ini, s, "Winpos", QRect(QPoint(0, 0), QPoint(1305, 1023)), QSize(440, 280));
    language = ini.GetInt(s, "Sprache", languageDefault);
    // A stored index outside the table would give English texts but German folder names.
    if (!IsValidLanguage(language))
        language = IsValidLanguage(languageDefault) ? languageDefault : 1;
    startScreen = ini.GetInt(s, "Startmaske", d.startScreen);
    defaultList = ini.GetString(s, "DefaultList", d.defaultList);
    defaultPlot = ini.GetString(s, "DefaultPlot", d.defaultPlot);
    userDataDir = ini.GetString(s, "UserDataDir", d.userDataDir);
    // Drops one trailing separator, so "/data/" becomes "/data"; the size test keeps a lone "/"
    // from becoming empty.
    if (userDataDir.size() > 1 && (userDataDir.endsWith(u'/') || userDataDir.endsWith(u'\\')))
        userDataDir.chop(1);
    rememberUdLast = Flag(ini, "RememberUdLast", d.rememberUdLast);
    tooltips = Flag(ini, "Tooltips", d.tooltips);
    modbusColumn = Flag(ini, "ModbusColumn", d.modbusColumn);
    advancedMode = Flag(ini, "AdvancedMode", d.advancedMode);
    useMacroForFiltering = Flag(ini, "UseMacroForFiltering", d.useMacroForFiltering);
    protTyp = ini.GetInt(s, "ProtTyp", d.protTyp);
    plotExportTyp = ini.GetInt(s, "plotExportTyp", d.plotExportTyp);
    logExportTyp = ini.GetInt(s, "LogExportTyp", d.logExportTyp);
    pePrintBreite = ini.GetInt(s, "PEPrintBreite", d.pePrintBreite);
    pePrintHoehe = ini.GetInt(s, "PEPrintHoehe", d.pePrintHoehe);
    pePrintRandLinks = ini.GetInt(s, "PEPrintRandLinks", d.pePrintRandLinks);
    pePrintRandOben = ini.GetInt(s, "PEPrintRandOben", d.pePrintRandOben);
    pePrintOrientierung = ini.GetInt(s, "PEPrintOrientierung", d.pePrintOrientierung);
    pePrintQuelle = ini.GetInt(s, "PEPrintQuelle", d.pePrintQuelle);
    csvTrennzeichen = Flag(ini, "csvTrennzeichen", d.csvTrennzeichen);
    csvDezimalpunkt = Flag(ini, "csvDezimalpunkt", d.csvDezimalpunkt);
    rawDataRecordDir = ini.GetString(s, "RawDataRecordDir", d.rawDataRecordDir);
    rawDataRecordPattern = ini.GetString(s, "RawDataRecordPattern", d.rawDataRecordPattern);
    rawDataRecordOverwriteExistingFiles =
        Flag(ini, "RawDataRecordOverwriteExistingFiles", d.rawDataRecordOverwriteExistingFiles);
    // The empty default rectangle stands for "no placement yet" and passes through
    // LoadWindowPlacement unfitted.
    kennKorrWinpos = LoadWindowPlacement(ini, s, "KennKorrWinpos", QRect(), QSize(0, 0));
    kennKorrMethodPwl = Flag(ini, "KennKorrMethodPwl", d.kennKorrMethodPwl);
    kennKorrInputAcfh = Flag(ini, "KennKorrInputAcfh", d.kennKorrInputAcfh);
    enableDdeServer = Flag(ini, "enable_ddeserver", d.enableDdeServer);
    // Read through the same function main() uses before the window system starts, so both apply
    // one key and one default.
    useLowResolutionGfx = ReadLowResolutionOption(ini);
    useFilterOnLogExport = Flag(ini, "UseFilterOnLogExport", d.useFilterOnLogExport);
}

void sProgramSettings::Save(CIni& ini) const
{
    const QString& s = SETTINGS_SECTION;
    ini.WriteString(s, "DefaultSite", defaultSite);
    ini.WriteBinary(s, "Winpos", winpos.ToBytes());
    ini.WriteInt(s, "Sprache", language);
    ini.WriteInt(s, "Startmaske", startScreen);
    ini.WriteString(s, "DefaultList", defaultList);
    ini.WriteString(s, "DefaultPlot", defaultPlot);
    ini.WriteString(s, "UserDataDir", userDataDir);
    // The bool becomes 0 or 1 here, the form that Flag reads back.
    ini.WriteInt(s, "RememberUdLast", rememberUdLast);
    ini.WriteInt(s, "Tooltips", tooltips);
    ini.WriteInt(s, "ModbusColumn", modbusColumn);
    ini.WriteInt(s, "AdvancedMode", advancedMode);
    ini.WriteInt(s, "UseMacroForFiltering", useMacroForFiltering);
    ini.WriteInt(s, "ProtTyp", protTyp);
    ini.WriteInt(s, "plotExportTyp", plotExportTyp);
    ini.WriteInt(s, "LogExportTyp", logExportTyp);
    ini.WriteInt(s, "PEPrintBreite", pePrintBreite);
    ini.WriteInt(s, "PEPrintHoehe", pePrintHoehe);
    ini.WriteInt(s, "PEPrintRandLinks", pePrintRandLinks);
    ini.WriteInt(s, "PEPrintRandOben", pePrintRandOben);
    ini.WriteInt(s, "PEPrintOrientierung", pePrintOrientierung);
    ini.WriteInt(s, "PEPrintQuelle", pePrintQuelle);
    ini.WriteInt(s, "csvTrennzeichen", csvTrennzeichen);
    ini.WriteInt(s, "csvDezimalpunkt", csvDezimalpunkt);
    ini.WriteString(s, "RawDataRecordDir", rawDataRecordDir);
    ini.WriteString(s, "RawDataRecordPattern", rawDataRecordPattern);
    ini.WriteInt(s, "RawDataRecordOverwriteExistingFiles", rawDataRecordOverwriteExistingFiles);
    ini.WriteBinary(s, "KennKorrWinpos", kennKorrWinpos.ToBytes());
    ini.WriteInt(s, "KennKorrMethodPwl", kennKorrMethodPwl);
    ini.WriteInt(s, "KennKorrInputAcfh", kennKorrInputAcfh);
    ini.WriteInt(s, "UseLowResolutionGfx", useLowResolutionGfx);
    ini.WriteInt(s, "UseFilterOnLogExport", useFilterOnLogExport);
    ini.WriteInt(s, "enable_ddeserver", enableDdeServer);
}

int DefaultLanguageIndex()
{
    int index = LanguageOfLocale(QLocale::system());
    const QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Xov"),
                            QStringLiteral("Quorval"));
    bool ok = false;
    // Read as text and then converted, so spaces around the number do no harm. A missing or
    // non-numeric value leaves ok false, and the index from the locale stands.
    const int stored = machine.value(QStringLiteral("settings/Sprache")).toString().trimmed().toInt(&ok);
    if (ok)
        index = stored;
    return index;
}

bool ReadLowResolutionOption(const CIni& ini)
{
    return Flag(ini, QStringLiteral("UseLowResolutionGfx"), sProgramSettings().useLowResolutionGfx);
}

sWindowPlacement LoadWindowPlacement(const CIni& ini, const QString& section, const QString& key,
                                     const QRect& defaultRect, const QSize& minimum, const QList<QRect>& monitors)
{
    sWindowPlacement placement;
    const auto bytes = ini.GetBinary(section, key);
    // The order matters: FromBytes fills the placement whose rectangle is then tested against the
    // monitors. A window last used on a screen now gone therefore counts as not stored.
    const bool stored = bytes && placement.FromBytes(*bytes) && !IsRectOffScreen(placement.NormalRect(), monitors);
    if (!stored) {
        // FromBytes may already have filled in the rejected values, so the placement starts again
        // from an empty one before it gets the default rectangle.
        placement = sWindowPlacement();
        placement.showCmd = SW_SHOWNORMAL;
        placement.SetNormalRect(defaultRect);
    }
    // An empty rectangle (no placement yet) stays empty; the window then takes its own size.
    QRect r = placement.NormalRect();
    if (!r.isEmpty()) {
        // The fitting is told whether the rectangle is the default or one the user left behind.
        FitRectToMonitor(r, minimum.width(), minimum.height(), !stored, monitors);
        placement.SetNormalRect(r);
    }
    return placement;
}

sWindowPlacement LoadWindowPlacement(const CIni& ini, const QString& section, const QString& key,
                                     const QRect& defaultRect, const QSize& minimum)
{
    // The monitors are asked for at each call, so the placement is judged against the screens
    // present now.
    return LoadWindowPlacement(ini, section, key, defaultRect, minimum, MonitorRects());
}
