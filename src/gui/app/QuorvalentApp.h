#pragma once
// The application object: start-up, the one-second tick, the window lists with the
// program-wide broadcast, and shut-down. The one instance is theApp.
#include "core/app/AppCore.h"
#include "core/app/CommandLine.h"
#include "core/app/UsmList.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/util/FileNameOfName.h"
#include "core/util/LockFile.h"
#include "core/util/Xml.h"
#include "gui/app/sites/SiteHost.h"
#include "gui/mainwindow/MainFrameHost.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CDDEServer;
class CMainFrame;
class CMessageHook;
class CParCheck;
class CQuitSignals;
class QFileDialog;
class CUSM;
struct sMeterRemoval;
struct sReadRefusal;
struct sUsmSettings;

// Where the start-up looks for things. Empty fields take the system's places: the
// executable's folder, the user's application-data and documents folders.
struct sAppPaths
{
    QString executableDir;
    QString appDataDir;
    QString documentsDir;
};

class CQuorvalentApp : public QObject, public CAppCore, public CMainFrameHost, public CSiteHost
{
    Q_OBJECT
public:
    static constexpr int TICK_MS = 1000;
    static constexpr int FIRST_SAMPLE_LIMIT_MS = 1000; // how long the start waits for first samples
    static constexpr int FIRST_SAMPLE_CHECK_MS = 2;    // how often it looks

    CQuorvalentApp();
    ~CQuorvalentApp() override;

    // The arguments as main() received them, before the toolkit took its own options.
    void SetArguments(const QStringList& args) { m_arguments = args; }
    // Test seams: the folders the start-up uses and how long it waits for first samples.
    void SetPaths(const sAppPaths& paths) { m_paths = paths; }
    void SetFirstSampleLimitMs(int ms) { m_firstSampleLimitMs = ms; }

    // The start-up; false ends the program (ExitInstance still runs).
    bool InitInstance();
    // The shut-down; returns the process exit code.
    int ExitInstance();

    // The window the user works in, for boxes and dialogs without an owner.
    QWidget* GetMainWnd() const;
    bool ParseCommandLine(sUsmSettings& record, QString& meterName);
    bool IsCommandLineMeter() const override { return m_commandLine.commandLineMeter; }
    const sCommandLine& GetCommandLine() const { return m_commandLine; }

    // Window lists. Windows add themselves when created and remove themselves when destroyed.
    void AddMainFrame(CMainFrame* frame) override;
    void RemoveMainFrame(CMainFrame* frame) override;
    std::vector<CMainFrame*> GetMainFrames() const override;
    void AddToolWindow(QWidget* window) { m_toolWindows.push_back(window); }
    void RemoveToolWindow(QWidget* window);
    void AddWorkflowWindow(QWidget* window);
    void RemoveWorkflowWindow(QWidget* window);
    void AddStatusBitWindow(QWidget* window) override { m_statusBitWindows.push_back(window); }
    void RemoveStatusBitWindow(QWidget* window);

    // Sends the message to every window of the four lists and all their descendants.
    void SendMessageToAllFrames(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) override;
    // The tick's second half: tell readers of the communication log, then show the queued
    // warnings one after the other.
    void FlushMessages();
    // The one-second tick: poll the value stores, then FlushMessages; never re-entered.
    void AppTimerProc();

    // Opens and shows a frame, unless its creation is refused.
    void OpenFrame(CUSM* selection, CUSM* meter, int startScreen) override;
    // The frame with the main-window role.
    CMainFrame* GetMainFrameWnd() const override;
    void SetMainFrameWnd(CMainFrame* frame) override;
    // Posts a close to every window of the tool, workflow and status-bit lists.
    void CloseToolWindows() override;
    // The curve-correction window of the meter, restored from a window-configuration
    // element when one is given; it joins the tool windows.
    void OpenCurveCorrection(CUSM* meter, const xmlNode* element) override;
    void OpenWorkflowWindow(int index, CUSM* meter) override;
    // Window-configuration files: the open windows saved (false, with the reason in error
    // when given, when the file could not be written), and reopened beside those open.
    bool SaveWindowConfig(const QString& path, QString* error = nullptr) override;
    void RestoreWindowConfig(QWidget* parent, const QString& file);
    void RestoreWindowConfigElements(const xmlNode* root) override;
    // The application's dialogs that frame commands open.
    void RunAppDialog(EAppDialog dialog, QWidget* parent, CUSM* meter = nullptr) override;
    void EnableDdeServer(bool on) override;
    bool IsDdeServerRunning() const { return m_ddeRunning; }
    CDDEServer* GetDdeServer() const { return m_ddeServer.get(); }
    // SIGTERM or SIGINT: modal dialogs are cancelled and the main frames closed, so the
    // program ends as it does when the user closes its last window.
    void OnQuitSignal();

    // The optional vector-parametrisation plug-in (VectorParamLibrary()).
    bool IsVectorParamLoaded() const override;

    // The site and its meters.
    QString GetSiteFilePath(const QString& name = {}) const override;
    QString GetSitesXmlPath() const override;
    // Takes the site's lock; a lock that a kill left without its owner goes first.
    bool CreateSiteMutex(const QString& name);
    // True while a running instance (this one included) holds the site's lock; a lock that
    // cannot be made (a full disk) is no other instance.
    bool IsSiteInUse(const QString& name) const override;
    bool SaveSiteFile(const QString& path = {}) override;
    const std::vector<CUSM*>& GetMeters() const override { return m_meters.View(); }
    // The meter's parameter check; null for a meter not in the list.
    CParCheck* GetParCheck(const CUSM* meter) const override;
    void MeterIdentifiedAgain(CUSM* meter) override;
    bool CheckNewSiteName(QWidget* parent, const QString& name, bool takesFile = false) override;
    // Whether a site file, or a site of the list, has the name in another case (or in its own).
    bool IsSiteNameTakenInAnyCase(const QString& name, bool takesFile = false) const;
    bool RenameSite(const QString& name) override;
    // False, with the reason in error, when "sites.xml" could not be written.
    bool RenameSiteInSitesXml(const QString& oldName, const QString& newName, bool* found, QString* error);

    // File dialogs: the initial folder for a kind of file (empty key: the user-data folder,
    // or the last folder when "RememberUdLast" is set), and remembering the chosen one.
    void SetFileDialogFolder(QFileDialog& dialog, const QString& key = {}) override;
    void RememberFolderOfFile(const QFileDialog& dialog, const QString& key);

    // The user-data folder: the setting, else documents + "/Quorvalent"; created, or
    // chosen by the user; false when the user gives up.
    bool InitUserDataDir();

protected:
    CUSM* CreateUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber, int serialState,
                    bool announce) override;
    void UpdateSiteUsm(CUSM* meter, const sUsmSettings& settings) override;
    void MoveSiteUsm(int from, int to) override;
    void RemoveSiteUsm(CUSM* meter) override;
    bool RenameSiteUsm(CUSM* meter, const QString& name) override;
    // False when the file could not be read; the user is told, and the current site's own
    // file is kept aside as a damaged copy.
    bool ReadSiteFile(const QString& path, bool announce) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ResetRunState();
    // A refused command line: shown, and printed on the terminal.
    void RefuseCommandLine(const QString& text);
    // The language the settings choose (or the machine's), before the settings are read.
    void SelectLanguageOfSettings();
    void StartDdeServer();
    void StopDdeServer();
    // The windows and the value server let go of a meter that leaves the site or that a site
    // file replaces in its place, while it still exists.
    void LetGoOfMeter(sMeterRemoval& removal);
    // The refusal says why the file was not read, when it was refused unread; unread, when the
    // file is there but could not be read at all (it is then left as it is).
    void ReportUnreadableSiteFile(const QString& path, bool ownFile, const QString& refusal,
                                  const sReadRefusal& unread);
    bool ChooseSite(const sUsmSettings& record, const QString& meterName);
    // False, after saying so, when the site's own file is there but cannot be read at all:
    // the site is not opened, since no save may write over a file that may well be whole.
    bool SiteFileReadable(const QString& path) const;
    bool CheckConnections();
    void PollFirstSamples();
    QWidget* MainWindowForBoxes() const;

    // Steps that hand over to the catalogue, the meters' value stores and the crash report.
    bool LoadCatalogue();
    bool ExportCatalogueText();
    void PollMeters();
    // A window builds its screens when first shown, but a plot gathers its points only from
    // its making on: each window's plots screen is made at the first tick after it opened.
    void MakePlotsScreens();
    bool PollValueStore(CUSM* meter);
    void StopMeter(CUSM* meter);
    // The description of the report a crash of this program writes beside its files.
    void WriteCrashReportIni();

    QStringList m_arguments;
    sAppPaths m_paths;
    int m_firstSampleLimitMs = FIRST_SAMPLE_LIMIT_MS;
    int m_exitCode = 0;

    sCommandLine m_commandLine;
    // While a command-line meter's site file loads: the connection its meter starts with.
    std::optional<sUsmSettings> m_commandLineConnection;
    CUsmList m_meters;
    std::map<const CUSM*, std::unique_ptr<CParCheck>> m_parChecks;
    std::unique_ptr<CLockFile> m_siteLock;
    std::unique_ptr<CQuitSignals> m_quitSignals;
    std::vector<QPointer<CMainFrame>> m_mainFrames;
    QPointer<CMainFrame> m_mainFrameWnd;
    std::vector<QPointer<QWidget>> m_toolWindows;
    std::vector<QPointer<QWidget>> m_workflowWindows;
    std::vector<QPointer<QWidget>> m_statusBitWindows;
    std::unique_ptr<CMessageHook> m_hook;
    int m_timerId = 0;
    bool m_inTick = false;
    bool m_ddeRunning = false;
    std::unique_ptr<CDDEServer> m_ddeServer;  // while the value server runs
    bool m_started = false;
    bool m_endSettingsSaved = false; // saved as the last main frame closed
};

extern CQuorvalentApp theApp;
