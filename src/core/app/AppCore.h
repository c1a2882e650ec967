#pragma once
// The application state that code without windows needs: the three folders, the
// language, the options, the CSV conventions and the program-wide broadcast. The
// application object derives from it; AppCore() reaches it from anywhere. It is the host
// the meter subsystem sees through its own interfaces (catalogue, value store, meter).
#include "core/app/HistoryFile.h"
#include "core/app/ProgramSettings.h"
#include "core/app/users/Passwords.h"
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/usm/UsmInterfaces.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/util/Ini.h"
#include "core/util/NewFile.h"
#include "core/util/UserActs.h"
#include "core/util/UserLevel.h"

#include <QChar>
#include <QDateTime>
#include <QStringList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CUSM;
class CParCheck;
class QObject;
struct sUsmSettings;

// One entry of the meter history as read back.
struct sUsmHistEntry
{
    QString time, usm, op, msg;
};

class CMatrixCatalogue;
class CWriteJournal;
struct sInterruptedWrites;

class CAppCore : public CCatalogueHost, public CValuesHost, public CUsmHost, public CUserLevelSource
{
public:
    CAppCore();
    ~CAppCore() override;
    CAppCore(const CAppCore&) = delete;
    CAppCore& operator=(const CAppCore&) = delete;

    // The program-wide broadcast; the user interface delivers it to every window.
    void SendMessageToAllFrames(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) override;

    // Folders: read-only program data, the user's settings-like files, the user's documents.
    QString GetProgramDir() const override { return m_programDir; }
    QString GetSettingsDir() const override { return m_settingsDir; }
    QString GetUserDataDir() const { return m_userDataDir; }
    QString GetExecutableDir() const { return m_executableDir; }
    // The start-up sets the settings folder; tests set their own.
    void SetSettingsDir(const QString& path) { m_settingsDir = path; }
    void SetProgramDir(const QString& path) { m_programDir = path; }
    // The folder whose lang/ holds the language tables.
    void SetExecutableDir(const QString& path) { m_executableDir = path; }
    // False for an empty text, a path that cannot be created or a file.
    bool SetUserDataDir(const QString& path);
    static bool IsUsableFolder(const QString& path);

    // The proposal of a dated file the program makes as new:
    // <folder>/<prefix><name>_<5Mar27><suffix>.<ext>, with _1, _2, ... before the extension
    // where the name is taken; its writer creates the file with it (core/util/NewFile.h). An
    // empty folder means the user-data folder.
    CNewFileName MakeNewFileName(const QString& prefix, const QString& name, const QString& suffix,
                                 const QString& extension, const QString& folder = {}) const;

    QChar GetCsvSeparator() const;
    QChar GetCsvDecimalPoint() const;
    int GetCsvCodePage() const { return 65001; }

    // Language: index 0..4 (German, English, Russian, Polish, Spanish), -1 before the first.
    void SetLanguage(int index);
    int GetLanguage() const override { return m_language; }
    int GetLocaleId() const { return m_localeId; }
    QString GetLanguageCode() const;
    int GetClockType() const { return m_clockType; }
    QString GetErrorTablePath(int language) const override;
    // The user manual beside the program: Doku_de/Quorvalent_de.pdf in German, else the English
    // one. With a chapter, the PDF of that chapter alone (Quorvalent_de_printing.pdf), which a
    // dialog's help opens: the desktop's viewers cannot be told reliably where to start.
    QString GetManualPath(const QString& chapter = {}) const;
    QString GetWorkflowDir() const;

    // Settings: read once at start-up, written once at shut-down.
    CIni* GetIni() const { return m_ini.get(); }
    // The start-up opens the program's store; a test may give the application one of its own.
    void SetIni(std::unique_ptr<CIni> ini) { m_ini = std::move(ini); }
    sProgramSettings& Settings() { return m_settings; }
    const sProgramSettings& Settings() const { return m_settings; }
    // Reads the settings and takes their language. A damaged settings file is kept aside,
    // and the user told why and where.
    void LoadSettings();
    // Writes the settings file as the program ends; a failure is shown, over the owner when
    // one is given (the file as it was stays), and the save is tried again while the user
    // asks for it.
    void SaveSettings(QObject* owner = nullptr);
    bool FlushSettings(QObject* owner = nullptr);

    // Remembered folders of the file dialogs ("lastselecteddirs").
    QString GetRememberedFolder(const QString& key) const;
    void RememberFolder(const QString& key, const QString& folder);
    // The folder a file dialog starts in: the remembered one of the key; without a key the
    // user-data folder, or the last chosen folder when "RememberUdLast" is set. Empty: none.
    QString GetFileDialogFolder(const QString& key) const;
    // Remembers the folder of a chosen file (or a chosen folder) as the last one and under the
    // key; without a key only as the last one, in memory.
    void RememberFileDialogFolder(const QString& chosen, const QString& key);

    // The settings the catalogue's rules depend on.
    sCatalogueOptions GetCatalogueOptions() const override;
    // The value catalogue of all installed meter firmware versions.
    CMatrixCatalogue& GetCatalogue() override { return *m_catalogue; }
    const CMatrixCatalogue& GetCatalogue() const { return *m_catalogue; }

    // The site and the user.
    QString GetSiteName() const { return m_siteName; }
    void SetSiteName(const QString& name) { m_siteName = name; }
    bool IsSiteLoaded() const { return m_siteLoaded; }
    // The site's information, kept in the site file.
    QString GetSiteClient() const { return m_client; }
    QString GetSiteLocation() const { return m_location; }
    QString GetSiteCountry() const { return m_country; }
    QString GetSiteReportImage() const { return m_reportImage; }
    void SetSiteInfo(const QString& client, const QString& location, const QString& country, const QString& reportImage)
    {
        m_client = client;
        m_location = location;
        m_country = country;
        m_reportImage = reportImage;
    }
    // A quit signal came: the program ends in order and asks nothing any more.
    bool IsQuitRequested() const { return m_quitRequested; }
    int GetUserLevel() const override { return m_userLevel; }
    QString GetUserName() const { return m_userName; }
    QString GetUserLevelName() const;
    // The user's name; without one, what names the level password's user.
    QString GetUserCaption() const;
    // The only way the level changes: writes the logout and login to the meter history
    // and broadcasts WM_APP_USER_LEVEL_CHANGED; nothing when level and name stay. credential
    // is what the login rests on (CheckUserPassword); null: as the settings hold it now.
    void SetUser(int level, const QString& userName, const QString* credential = nullptr);
    // The level the user has as the user list holds her now (LevelStillHeld); when less, the
    // program falls back to it at once, and the windows hear it once the act that asked is over.
    int UserLevelNow(QString* change) override;
    using sJbPw = ::sJbPw;
    void ReadPasswords(std::vector<sJbPw>& list) const;
    // Saves the list that the password editor made of read (ReadPasswords; SavePasswords of
    // Passwords.h), with the act's pass. False when the save failed: that is shown over owner, saying why and, for a failed save, that the list's
    // changes are not saved now nor later and that the editor stays open. leftOut, when
    // given, gets the changes left out as another program changed, removed or added those
    // users meanwhile. A damaged settings file is never written: its changes live for the
    // session, as the user was told at the start (true).
    bool SavePasswords(CActPass<EAct::ManagePasswords> pass, const std::vector<sJbPw>& read,
                       const std::vector<sJbPw>& list, QList<sLeftOutChange>* leftOut = nullptr,
                       QObject* owner = nullptr);
    virtual void EnableDdeServer(bool on);

    // The meters of the site, in list order, and writing the site file (the application
    // object has both; the core alone has no meters).
    const std::vector<CUSM*>& GetMeters() const override;
    bool SaveSiteFile(const QString& path = {}) override;
    // At most this many meters make a site: each holds about 11 MB of history and a worker.
    static constexpr std::size_t MAX_USMS_PER_SITE = 64;
    // Adds a meter to the site (announced: broadcast and site file written) and returns it.
    // Null, with the reason in refusal when given, when the site is full, the name cannot
    // name the meter's files or another meter of the site has it; null without a site. A
    // meter beside others takes the site's meters' act's pass; the first of a site needs none
    // and is refused (null) once the site has one.
    CUSM* AddUsm(CActPass<EAct::SiteMeters> pass, const sUsmSettings& settings, const QString& name,
                 unsigned serialNumber, int serialState, bool announce, QString* refusal = nullptr);
    CUSM* AddFirstUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber, int serialState,
                      bool announce, QString* refusal = nullptr);
    // Why a meter of that name cannot join the site now, as a dialog shows it; empty when
    // it can.
    QString CheckNewUsm(const QString& name) const;
    // Applies changed settings to a meter of the site; nothing without a site. Its diagnosis
    // limits change only with the limits' act's pass: without it the meter keeps its own.
    void UpdateUsm(CActPass<EAct::MeterLimits> pass, CUSM* meter, const sUsmSettings& settings);
    void UpdateUsmKeepingLimits(CUSM* meter, const sUsmSettings& settings);
    // The site's meters' act, each with its pass: renames a meter of the site with the files
    // named after it (false, and told, when one of them cannot take the new name: the meter
    // keeps its old one); takes a meter out of the site and deletes it; moves the meter at
    // from to the place to; imports another site file's meters (LoadSiteFile, announced).
    bool RenameUsm(CActPass<EAct::SiteMeters> pass, CUSM* meter, const QString& name);
    void RemoveUsm(CActPass<EAct::SiteMeters> pass, CUSM* meter);
    void MoveUsm(CActPass<EAct::SiteMeters> pass, int from, int to);
    bool ImportSiteFile(CActPass<EAct::SiteMeters> pass, const QString& path);
    // Makes the site file's meters, lists, plots and presets the site's, as the start opens a
    // site, unannounced; false (the site unchanged and the user told) when the file cannot be
    // read.
    bool LoadSiteFile(const QString& path);
    // The site file of a site (empty: the loaded one) and the site tree "sites.xml".
    virtual QString GetSiteFilePath(const QString& name = {}) const;
    virtual QString GetSitesXmlPath() const;
    // Whether the site's only meter was given on the command line.
    virtual bool IsCommandLineMeter() const { return false; }
    // Whether the site the start opens without asking is this program's own; a program on a
    // command-line meter has no site of its own.
    bool AlwaysUsesThisSite() const
    {
        return !IsCommandLineMeter() && !m_siteName.isEmpty() && m_settings.defaultSite == m_siteName;
    }
    // The parameter check of a meter of the site; null when it has none.
    virtual CParCheck* GetParCheck(const CUSM* meter) const;
    // The core has no parameter checks to make again.
    void MeterIdentifiedAgain(CUSM*) override {}
    // The site's meter of that name; null when there is none.
    CUSM* FindUsm(const QString& name) const;
    // Whether the meter is one of the site's now (a removed one is not, while the broadcast of
    // its removal still reaches the windows).
    bool HasUsm(const CUSM* meter) const;
    // A meter name that may become part of a file name: not empty, no path separator, no
    // "..", nothing the file system refuses, and short enough for every file made of it.
    static bool IsValidMeterName(const QString& name);

    // The meter history "wynhist.csv" in the settings folder.
    QString GetHistoryPath() const;
    void AddHistoryEntry(const QString& meterName, const QString& message) const override;
    // Writes on their way, kept in this program's write journal beside the history.
    std::uint64_t BeginMeterWrite(const QString& meterName, const QString& unanswered) override;
    void EndMeterWrite(std::uint64_t mark, const QString& meterName, const QString& line) override;
    // The writes killed programs left on their way go into the history as they were kept
    // (not confirmed, or with the answer's line); what the history cannot take stays kept.
    sInterruptedWrites FinishInterruptedWrites() const;
    bool ReadHistory(std::vector<sUsmHistEntry>& entries) const;
    // Moves the meter history to the trash: takes the act's pass.
    void DeleteHistoryFile(CActPass<EAct::HistoryDelete> pass);

protected:
    // What the site's acts above do once they may, and what the opening of a site does; the
    // core alone has no site. AddSiteUsm refuses as AddUsm says; CreateUsm makes a meter it
    // accepted.
    CUSM* AddSiteUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber, int serialState,
                     bool announce, QString* refusal = nullptr);
    virtual CUSM* CreateUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber, int serialState,
                            bool announce);
    virtual void UpdateSiteUsm(CUSM* meter, const sUsmSettings& settings);
    virtual bool RenameSiteUsm(CUSM* meter, const QString& name);
    virtual void RemoveSiteUsm(CUSM* meter);
    virtual void MoveSiteUsm(int from, int to);
    virtual bool ReadSiteFile(const QString& path, bool announce);
    // Tells the user that the settings file could not be written and stays as it was.
    void ReportSettingsNotSaved(const QString& error, QObject* owner = nullptr) const;
    // The box's text for a save of the settings that failed for the reason (none: an I/O error).
    QString SettingsNotSavedMessage(const QString& error) const;
    // Back to the constructed state: no folders, no store, no site, language -1.
    void ResetCore();
    // Stores the level and the user, with the logout and login lines of the meter history;
    // false when both stay.
    bool ChangeUser(int level, const QString& userName);
    // The history's operator field for the user logged in now.
    QString HistoryOperator() const;
    void AppendHistoryLine(const QString& time, const QString& meterName, const QString& op,
                           const QString& message) const;

    QString m_executableDir;
    QString m_programDir;
    QString m_settingsDir;
    QString m_userDataDir;
    QString m_lastDialogFolder;
    std::unique_ptr<CIni> m_ini;
    sProgramSettings m_settings;
    std::unique_ptr<CMatrixCatalogue> m_catalogue;
    std::unique_ptr<CWriteJournal> m_writeJournal;

    QString m_siteName;
    QString m_client, m_location, m_country, m_reportImage;
    bool m_siteLoaded = false;
    bool m_quitRequested = false;
    int m_userLevel = USER_LEVEL_MONITOR;
    QString m_userName;
    QString m_credential; // what the login rests on: a level password's digest, a user's hash

private:
    // The series of dated names, its number 0.
    CNewFileName DatedFileName(const QString& prefix, const QString& name, const QString& suffix,
                               const QString& extension, const QString& folder) const;

    int m_language = -1;
    int m_localeId = 0;
    int m_clockType = 2;
};

// The application object; null before it is constructed.
CAppCore* AppCore();

// The program folder: the executable's folder, or its parent when only the parent holds
// "fehtab.csv".
QString FindProgramDir(const QString& executableDir);

// The date part of dated file names, e.g. "5Mar27".
QString FileNameDatePart(const QDateTime& local);
