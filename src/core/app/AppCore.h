#pragma once
// The application state that code without windows needs: the three folders, the
// language, the options, the CSV conventions and the program-wide broadcast. The
// application object derives from it; AppCore() reaches it from anywhere.
#include "core/util/Ini.h"
#include "core/app/users/Passwords.h"
#include "core/app/ProgramSettings.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CUSM;

// One entry of the meter history as read back.
struct sUsmHistEntry
{
    QString time, usm, op, msg;
};

class CMatrixCatalogue;

class CAppCore
{
public:
    CAppCore();
    virtual ~CAppCore();
    CAppCore(const CAppCore&) = delete;
    CAppCore& operator=(const CAppCore&) = delete;

    // The program-wide broadcast; the user interface delivers it to every window.
    virtual void SendMessageToAllFrames(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    // Folders: read-only program data, the user's settings-like files, the user's documents.
    QString GetProgramDir() const { return m_programDir; }
    QString GetSettingsDir() const { return m_settingsDir; }
    QString GetUserDataDir() const { return m_userDataDir; }
    QString GetExecutableDir() const { return m_executableDir; }
    // The start-up sets the settings folder; tests set their own.
    void SetSettingsDir(const QString& path) { m_settingsDir = path; }
    // False for an empty text, a path that cannot be created or a file.
    bool SetUserDataDir(const QString& path);
    static bool IsUsableFolder(const QString& path);

    // A dated file name: <folder>/<prefix><name>_<5Mar27><suffix>.<ext>, with _1, _2, ...
    // before the extension when unique is set and the file exists. An empty folder means
    // the user-data folder.
    QString MakeFileName(const QString& prefix, const QString& name, const QString& suffix,
                         const QString& extension, bool unique, const QString& folder = {}) const;
    QString MakeUserFileName(const QString& name, const QString& extension, bool unique) const;

    QChar GetCsvSeparator() const;
    QChar GetCsvDecimalPoint() const;
    int GetCsvCodePage() const { return 65001; }

    // Language: index 0..4 (German, English, Russian, Polish, Spanish), -1 before the first.
    void SetLanguage(int index);
    int GetLanguage() const { return m_language; }
    int GetLocaleId() const { return m_localeId; }
    QString GetLanguageCode() const;
    int GetClockType() const { return m_clockType; }
    QString GetErrorTablePath(int language) const;
    QString GetManualPath() const;
    QString GetWorkflowDir() const;

    // Settings: read once at start-up, written once at shut-down.
    CIni* GetIni() const { return m_ini.get(); }
    sProgramSettings& Settings() { return m_settings; }
    const sProgramSettings& Settings() const { return m_settings; }
    void LoadSettings();
    void SaveSettings();

    // Remembered folders of the file dialogs ("lastselecteddirs").
    QString GetRememberedFolder(const QString& key) const;
    void RememberFolder(const QString& key, const QString& folder);

    // The value catalogue of all installed meter firmware versions.
    CMatrixCatalogue& GetCatalogue() { return *m_catalogue; }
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
    int GetUserLevel() const { return m_userLevel; }
    QString GetUserName() const { return m_userName; }
    QString GetUserLevelName() const;
    // The user's name; without one, what names the level password's user.
    QString GetUserCaption() const;
    // The only way the level changes: writes the logout and login to the meter history
    // and broadcasts WM_APP_USER_LEVEL_CHANGED; nothing when level and name stay.
    void SetUser(int level, const QString& userName);
    using sJbPw = ::sJbPw;
    void ReadPasswords(std::vector<sJbPw>& list) const;
    void SavePasswords(const std::vector<sJbPw>& list);
    virtual void EnableDdeServer(bool on);

    // The meters of the site, in list order, and writing the site file (the application
    // object has both; the core alone has no meters).
    virtual const std::vector<CUSM*>& GetMeters() const;
    virtual void SaveSiteFile(const QString& path = {});

    // The meter history "wynhist.csv" in the settings folder.
    QString GetHistoryPath() const;
    void AddHistoryEntry(const QString& meterName, const QString& message) const;
    bool ReadHistory(std::vector<sUsmHistEntry>& entries) const;
    void DeleteHistoryFile() const;

protected:
    // Back to the constructed state: no folders, no store, no site, language -1.
    void ResetCore();

    QString m_executableDir;
    QString m_programDir;
    QString m_settingsDir;
    QString m_userDataDir;
    std::unique_ptr<CIni> m_ini;
    sProgramSettings m_settings;
    std::unique_ptr<CMatrixCatalogue> m_catalogue;

    QString m_siteName;
    QString m_client, m_location, m_country, m_reportImage;
    bool m_siteLoaded = false;
    int m_userLevel = 0;
    QString m_userName;

private:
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
