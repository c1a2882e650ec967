/*
 * Holds the state that code without windows shares: folders, language, settings, site and user.
 * Constructing the object makes it reachable through AppCore() and registers it as host of the
 * catalogue, value and meter code. The folders and the settings store have to be set before
 * LoadSettings, which also selects the language and loads its table. Public site operations lead
 * to protected virtual methods, which here do nothing or refuse until a derived class overrides
 * them. File names, CSV characters and dialog folders are worked out from the same settings and
 * folders.
 */
#include "core/app/AppCore.h"
#include "core/app/OwnFiles.h"
#include "core/app/WriteJournal.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/ErrorText.h"
#include "core/util/FileNameOfName.h"
#include "core/util/FileUtils.h"
#include "core/util/IniDamage.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/PathUtils.h"
#include "core/util/QtTranslations.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace {

// Not owned: the constructor sets it and the destructor clears it.
CAppCore* g_app = nullptr;

struct sLanguage
{
    const char16_t* code;
    int localeId;
    const char16_t* table; // folder below "lang"; none for German
};

// The position is the language index used by the settings, SetLanguage and GetErrorTablePath, so
// the order must stay. Entry 1, English, is also the fallback of SetLanguage.
constexpr sLanguage LANGUAGES[5] = {
    {u"de", 1031, nullptr},
    {u"en", 1033, u"en_US"},
    {u"ru", 1049, u"ru_RU"},
    {u"pl", 1045, u"pl_PL"},
    {u"es", 1034, u"es_ES"},
};

// Fixed abbreviations keep dated file names the same in every program language.
constexpr const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString WithoutTrailingSeparator(QString path)
{
    // The length check leaves a lone "/" as it is, while "/data/" becomes "/data".
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

} // namespace

CAppCore* AppCore()
{
    return g_app;
}

CAppCore::CAppCore()
    : m_catalogue(std::make_unique<CMatrixCatalogue>()), m_writeJournal(std::make_unique<CWriteJournal>())
{
    g_app = this;
    SetCatalogueHost(this);
    SetValuesHost(this);
    SetUsmHost(this);
    SetUserLevelSource(this);
}

CAppCore::~CAppCore()
{
    // If a later object has taken over, the registrations belong to that one and must stay.
    if (g_app != this)
        return;
    g_app = nullptr;
    SetCatalogueHost(nullptr);
    SetValuesHost(nullptr);
    SetUsmHost(nullptr);
    SetUserLevelSource(nullptr);
}

sCatalogueOptions CAppCore::GetCatalogueOptions() const
{
    sCatalogueOptions options;
    options.advancedMode = m_settings.advancedMode;
    options.useMacroForFiltering = m_settings.useMacroForFiltering;
    options.userLevel = m_userLevel;
    options.csvDecimalPoint = GetCsvDecimalPoint();
    return options;
}

const std::vector<CUSM*>& CAppCore::GetMeters() const
{
    // Static, because the caller gets a reference that must outlive the call.
    static const std::vector<CUSM*> none;
    return none;
}

bool CAppCore::SaveSiteFile(const QString&)
{
    return true;
}

CUSM* CAppCore::AddUsm(CActPass<EAct::SiteMeters>, const sUsmSettings& settings, const QString& name,
                       unsigned serialNumber, int serialState, bool announce, QString* refusal)
{
    return AddSiteUsm(settings, name, serialNumber, serialState, announce, refusal);
}

CUSM* CAppCore::AddFirstUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber,
                            int serialState, bool announce, QString* refusal)
{
    // This way in needs no pass, so it closes as soon as the site has a meter. The refusal text is
    // left untouched in that case.
    if (!GetMeters().empty())
        return nullptr;
    return AddSiteUsm(settings, name, serialNumber, serialState, announce, refusal);
}

CUSM* CAppCore::AddSiteUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber,
                           int serialState, bool announce, QString* refusal)
{
    const QString problem = CheckNewUsm(name);
    if (!problem.isEmpty()) {
        if (refusal)
            *refusal = problem;
        return nullptr;
    }
    return CreateUsm(settings, name, serialNumber, serialState, announce);
}

QString CAppCore::CheckNewUsm(const QString& name) const
{
    // With 63 meters one more fits; with 64 the site is full and the name is not looked at.
    if (GetMeters().size() >= MAX_USMS_PER_SITE)
        return Sprintf(LoadLangString(IDS_SITE_FULL), static_cast<int>(MAX_USMS_PER_SITE));
    // A name can be invalid for several reasons; excessive length gets a text of its own.
    if (!IsValidMeterName(name))
        return LoadLangString(IsNameTooLongForFiles(name) ? IDS_NAME_TOO_LONG : IDS_SITE_NAME_INVALID);
    if (FindUsm(name))
        return Sprintf(LoadLangString(IDS_USM_EXISTS), name);
    return {};
}

CUSM* CAppCore::CreateUsm(const sUsmSettings&, const QString&, unsigned, int, bool)
{
    // Without a site there is nothing to add to, so AddUsm can return null with no refusal text
    // even though the name passed the check.
    return nullptr;
}

void CAppCore::UpdateUsm(CActPass<EAct::MeterLimits>, CUSM* meter, const sUsmSettings& settings)
{
    UpdateSiteUsm(meter, settings);
}

void CAppCore::UpdateUsmKeepingLimits(CUSM* meter, const sUsmSettings& settings)
{
    // Works on a copy that takes the meter's present limits, so a caller without the limits' pass
    // can change everything but these.
    sUsmSettings kept = settings;
    kept.limits = meter->GetSettings().limits;
    UpdateSiteUsm(meter, kept);
}

bool CAppCore::RenameUsm(CActPass<EAct::SiteMeters>, CUSM* meter, const QString& name)
{
    return RenameSiteUsm(meter, name);
}

void CAppCore::RemoveUsm(CActPass<EAct::SiteMeters>, CUSM* meter)
{
    RemoveSiteUsm(meter);
}

void CAppCore::MoveUsm(CActPass<EAct::SiteMeters>, int from, int to)
{
    MoveSiteUsm(from, to);
}

bool CAppCore::ImportSiteFile(CActPass<EAct::SiteMeters>, const QString& path)
{
    // The flag asks for an announced read; LoadSiteFile uses the same reader with false.
    return ReadSiteFile(path, true);
}

bool CAppCore::LoadSiteFile(const QString& path)
{
    return ReadSiteFile(path, false);
}

void CAppCore::UpdateSiteUsm(CUSM*, const sUsmSettings&)
{
}

bool CAppCore::RenameSiteUsm(CUSM*, const QString&)
{
    return false;
}

void CAppCore::RemoveSiteUsm(CUSM*)
{
}

void CAppCore::MoveSiteUsm(int, int)
{
}

bool CAppCore::ReadSiteFile(const QString&, bool)
{
    return false;
}

QString CAppCore::GetSiteFilePath(const QString&) const
{
    return {};
}

QString CAppCore::GetSitesXmlPath() const
{
    return {};
}

CParCheck* CAppCore::GetParCheck(const CUSM*) const
{
    return nullptr;
}

CUSM* CAppCore::FindUsm(const QString& name) const
{
    for (CUSM* meter : GetMeters()) {
        if (meter->GetName() == name)
            return meter;
    }
    return nullptr;
}

bool CAppCore::HasUsm(const CUSM* meter) const
{
    const std::vector<CUSM*>& meters = GetMeters();
    // Only addresses are compared and the meter is not dereferenced, so the question can also be
    // put for a meter already taken out.
    return meter && std::find(meters.begin(), meters.end(), meter) != meters.end();
}

bool CAppCore::IsValidMeterName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // A name of blanks trims to empty and is refused, and so is "a..b", because ".." may not occur
    // anywhere in it.
    return !trimmed.isEmpty() && IsValidFileName(trimmed) && !trimmed.contains(QStringLiteral(".."))
           && !IsNameTooLongForFiles(trimmed);
}

void CAppCore::ResetCore()
{
    m_executableDir.clear();
    m_programDir.clear();
    m_settingsDir.clear();
    m_userDataDir.clear();
    m_ini.reset();
    m_settings = sProgramSettings();
    // The catalogue is emptied rather than replaced, so references from GetCatalogue stay valid.
    m_catalogue->Clear();
    m_siteName.clear();
    m_client.clear();
    m_location.clear();
    m_country.clear();
    m_reportImage.clear();
    m_siteLoaded = false;
    m_userLevel = USER_LEVEL_MONITOR;
    m_userName.clear();
    m_credential.clear();
    // With -1 the next SetLanguage runs in full, even for the language that was active before.
    m_language = -1;
    m_localeId = 0;
    m_clockType = 2;
}

void CAppCore::SendMessageToAllFrames(unsigned, std::uintptr_t, std::intptr_t)
{
}

bool CAppCore::SetUserDataDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !QDir().mkpath(path))
        return false;
    // Asked anew, because the first QFileInfo may have cached the state before mkpath. An existing
    // plain file is refused here.
    if (!QFileInfo(path).isDir())
        return false;
    // Stored only after all checks, so a refused path leaves the previous folder in use.
    m_userDataDir = WithoutTrailingSeparator(path);
    return true;
}

bool CAppCore::IsUsableFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A missing folder counts as usable, since SetUserDataDir tries to create it. Nothing is
    // created here.
    return !info.exists() || info.isDir();
}

CNewFileName CAppCore::MakeNewFileName(const QString& prefix, const QString& name, const QString& suffix,
                                       const QString& extension, const QString& folder) const
{
    return DatedFileName(prefix, name, suffix, extension, folder).FirstFree();
}

CNewFileName CAppCore::DatedFileName(const QString& prefix, const QString& name, const QString& suffix,
                                     const QString& extension, const QString& folder) const
{
    const QString dir = folder.isEmpty() ? m_userDataDir : folder;
    // Both "csv" and ".csv" are accepted.
    const QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
    const QString date = FileNameDatePart(Clock::Now());
    // For example, prefix "Log_", name "M1" and suffix "_a" on 5 March 2027 give
    // "Log_M1_5Mar27_a".
    return CNewFileName(dir, SprintfC(u"%s%s_%s%s", prefix, name, date, suffix), ext);
}

QChar CAppCore::GetCsvSeparator() const
{
    return m_settings.csvTrennzeichen ? QLatin1Char('\t') : QLatin1Char(';');
}

QChar CAppCore::GetCsvDecimalPoint() const
{
    // Neither separator of GetCsvSeparator is a comma, so a decimal comma does not split a column.
    return m_settings.csvDezimalpunkt ? QLatin1Char(',') : QLatin1Char('.');
}

void CAppCore::SetLanguage(int index)
{
    // The same index loads and broadcasts nothing. The initial -1 lets the first real index
    // through.
    if (index == m_language)
        return;
    m_language = index;
    const sLanguage& language = (index >= 0 && index <= 4) ? LANGUAGES[index] : LANGUAGES[1];
    m_localeId = language.localeId;
    SelectRuntimeLocale(index);
    // Qt's own number and date fields (page setup, date pickers) write as the language does.
    QLocale::setDefault(RuntimeLocale().locale);
    SelectQtTranslations(QString::fromUtf16(language.code));
    // The old table goes first, so German, which loads none, does not keep the texts of the
    // previous language.
    UnloadLanguageTable();
    if (language.table) {
        const QString path = m_executableDir + QStringLiteral("/lang/") + QString::fromUtf16(language.table);
        if (!LoadLanguageTable(path))
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"couldn't load %s", path);
    }
    // A locale whose own date-and-time form writes AM/PM uses the 12-hour clock.
    const QLocale& locale = RuntimeLocale().locale;
    const QString now = locale.toString(Clock::Now(), QLocale::ShortFormat);
    // The empty check matters: every string contains the empty string, so a locale without such a
    // marker would count as a 12-hour one.
    const auto has = [&now](const QString& marker) {
        return !marker.isEmpty() && now.contains(marker, Qt::CaseInsensitive);
    };
    // A form such as "3/5/27 2:30 PM" contains the marker and gives clock type 1; "05.03.27 14:30"
    // gives 2.
    const bool twelveHour = has(locale.amText()) || has(locale.pmText());
    m_clockType = twelveHour ? 1 : 2;
    // Sent last, so windows that reread their texts and formats find the new table, locale and
    // clock type.
    SendMessageToAllFrames(WM_APP_LANGUAGE_CHANGED, 0, 0);
}

QString CAppCore::GetLanguageCode() const
{
    return (m_language >= 0 && m_language <= 4) ? QString::fromUtf16(LANGUAGES[m_language].code)
                                                 : QStringLiteral("de");
}

QString CAppCore::GetErrorTablePath(int language) const
{
    // German, English and any other index share the table without a language suffix.
    switch (language) {
    case 2: return m_programDir + QStringLiteral("/fehtab_ru.csv");
    case 3: return m_programDir + QStringLiteral("/fehtab_pl.csv");
    case 4: return m_programDir + QStringLiteral("/fehtab_es.csv");
    default: return m_programDir + QStringLiteral("/fehtab.csv");
    }
}

QString CAppCore::GetManualPath(const QString& chapter) const
{
    // The manual is written in German and English; the other languages read the English one.
    const QString language = GetLanguageCode() == u"de" ? QStringLiteral("de") : QStringLiteral("en");
    // In Polish, the chapter "printing" leads to "Doku_en/Quorvalent_en_printing.pdf".
    const QString name = chapter.isEmpty() ? language : language + u'_' + chapter;
    return Sprintf(u"%s/Doku_%s/Quorvalent_%s.pdf", m_programDir, language, name);
}

QString CAppCore::GetWorkflowDir() const
{
    return m_settingsDir + u'/' + QString::fromUtf16(WORKFLOWS_FOLDER_PREFIX) + GetLanguageCode();
}

void CAppCore::LoadSettings()
{
    if (!m_ini)
        return;
    m_settings.Load(*m_ini, DefaultLanguageIndex());
    SetLanguage(m_settings.language);
    // Told in the language just chosen: a damaged file gives the default one.
    if (m_ini->IsDamaged()) {
        // The file is put aside before the box opens, because the message names where it went.
        const QString aside = m_ini->KeepDamagedAside();
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s",
                       SettingsDamagedMessage(m_ini->FileName(), m_ini->Damage(), aside, m_ini->UnreadableReason()));
    }
    // The store opened before the language was known: its note comes in the settings' language.
    if (const QString note = m_ini->OrganisationFileNote(); !note.isEmpty())
        qCWarning(lcUtil).noquote() << note;
}

void CAppCore::SaveSettings(QObject* owner)
{
    if (!m_ini)
        return;
    // The running language is held in m_language, so it is copied back here or a change made
    // during the session would be lost.
    m_settings.language = m_language;
    m_settings.Save(*m_ini);
    // The program ends after this save: once the user has made room, it is tried again. The
    // box's Cancel has the focus, as in every box: it says what Cancel costs.
    QString error;
    // The order of the conditions matters: the box opens only after a failed write of an undamaged
    // file. A successful write, a damaged file or any answer but Retry ends the loop.
    while (!m_ini->Flush(&error) && !m_ini->IsDamaged()
           && ShowMessageBoxFor(owner, MB_RETRYCANCEL | MB_ICONWARNING, u"%s\n\n%s", SettingsNotSavedMessage(error),
                                LoadLangString(IDS_SETTINGS_CANCEL_DISCARDS))
                  == IDRETRY) {
    }
}

bool CAppCore::FlushSettings(QObject* owner)
{
    if (!m_ini)
        return false;
    QString error;
    if (m_ini->Flush(&error))
        return true;
    ReportSettingsNotSaved(error, owner);
    return false;
}

void CAppCore::ReportSettingsNotSaved(const QString& error, QObject* owner) const
{
    // A damaged file that could not be kept aside is never written: the user was told so
    // when it was found.
    if (m_ini && m_ini->IsDamaged())
        return;
    ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", SettingsNotSavedMessage(error));
}

QString CAppCore::SettingsNotSavedMessage(const QString& error) const
{
    // A failure without a reason is shown as a general I/O error, so the message always gives a
    // cause.
    return SaveFailedMessage(m_ini ? m_ini->FileName() : QString(), error.isEmpty() ? FileErrorText(EIO) : error);
}

QString CAppCore::GetRememberedFolder(const QString& key) const
{
    const QString folder = m_ini ? m_ini->GetString(LASTDIRS_SECTION, key, {}) : QString();
    return folder.isEmpty() ? m_userDataDir : folder;
}

void CAppCore::RememberFolder(const QString& key, const QString& folder)
{
    // Written when it changes, not at every dialog. A dialog without a key of its own keeps
    // its folder in memory only: the settings have no place for it.
    if (!m_ini || key.isEmpty() || !QFileInfo(folder).isDir()
        || m_ini->GetString(LASTDIRS_SECTION, key, {}) == folder)
        return;
    m_ini->WriteString(LASTDIRS_SECTION, key, folder);
    // The result can be ignored, because FlushSettings reports a failure itself.
    FlushSettings();
}

QString CAppCore::GetFileDialogFolder(const QString& key) const
{
    if (!key.isEmpty())
        return GetRememberedFolder(key);
    // The last folder is recorded even while the option is off, so switching it on takes effect at
    // once. It is empty until a first choice is made.
    return m_settings.rememberUdLast ? m_lastDialogFolder : m_userDataDir;
}

void CAppCore::RememberFileDialogFolder(const QString& chosen, const QString& key)
{
    const QFileInfo info(chosen);
    // A chosen folder stands for itself; a file, even one not yet written, gives its parent, so
    // "/data/a.csv" gives "/data".
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    m_lastDialogFolder = folder;
    RememberFolder(key, folder);
}

QString FindProgramDir(const QString& executableDir)
{
    const QString marker = QStringLiteral("/fehtab.csv");
    // The executable's own folder wins over its parent. With the table only in "/opt/q",
    // "/opt/q/bin" gives "/opt/q"; with no table in either, the executable's folder is returned.
    // The path must not end in a separator, or path() would yield the same folder instead of the
    // parent.
    if (QFileInfo::exists(executableDir + marker))
        return executableDir;
    const QString parent = QFileInfo(executableDir).path();
    return QFileInfo::exists(parent + marker) ? parent : executableDir;
}

QString FileNameDatePart(const QDateTime& local)
{
    const QDate date = local.date();
    // An invalid date does not fail: month -1 falls back to the first abbreviation, and the result
    // is "0Jan00".
    const int month = date.isValid() ? date.month() - 1 : -1;
    const char* abbrev = (month >= 0 && month < 12) ? MONTHS[month] : MONTHS[0];
    return SprintfC(u"%d%s%02d", date.isValid() ? date.day() : 0, abbrev, date.isValid() ? date.year() % 100 : 0);
}
