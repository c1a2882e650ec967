// Start-up and shut-down of the application, in their fixed order.
#include "core/app/crash/CrashReport.h"
#include "core/app/OwnFiles.h"
#include "core/app/crash/CrashReportIni.h"
#include "core/app/InterruptedWrites.h"
#include "core/app/QuitSignals.h"
#include "core/config/ParCheck.h"
#include "core/inspection/AgaPresets.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/MessageBox.h"
#include "core/tables/SiteLists.h"
#include "core/util/CommLog.h"
#include "core/util/IniLeftovers.h"
#include "core/util/SaveFile.h"
#include "core/util/SideNames.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "gui/app/DlgSplashScreen.h"
#include "gui/app/MessageHook.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/sites/DlgSiteSelector.h"
#include "gui/app/users/DlgLogin.h"
#include "gui/config/Workflows.h"
#include "gui/config/usmsettings/DlgUsmSettings.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/style/ProgramLook.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <libxml/parser.h>

namespace {

// Exit codes: a refused command line and a failed start are not reported as success.
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_FAILED = 1;

void WaitMs(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void CQuorvalentApp::ResetRunState()
{
    ResetCore();
    m_exitCode = 0;
    m_commandLine = sCommandLine();
    m_commandLineConnection.reset();
    m_parChecks.clear();
    m_meters.Clear();
    ClearSiteLists();
    AgaPresets().RemoveUserPresets();
    m_siteLock.reset();
    m_quitRequested = false;
    SetMessageBoxesCancelled(false);
    m_mainFrames.clear();
    m_mainFrameWnd = nullptr;
    m_toolWindows.clear();
    m_workflowWindows.clear();
    m_statusBitWindows.clear();
    m_inTick = false;
    m_ddeRunning = false;
    m_started = false;
    m_endSettingsSaved = false;
}

bool CQuorvalentApp::InitInstance()
{
    // 1. Begin from the constructed state with an empty record for a command-line meter.
    ResetRunState();
    sUsmSettings record;
    QString meterName;

    // 2. Command line.
    if (!ParseCommandLine(record, meterName)) {
        m_exitCode = EXIT_USAGE;
        return false;
    }
    // From here on SIGTERM and SIGINT end the program in order.
    m_quitSignals = std::make_unique<CQuitSignals>();
    connect(m_quitSignals.get(), &CQuitSignals::QuitRequested, this, &CQuorvalentApp::OnQuitSignal);

    // 3-4. Nothing to start for the toolkit; the program icon comes with the frame.
    // 5. Program folder.
    m_executableDir = m_paths.executableDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_paths.executableDir;
    m_programDir = FindProgramDir(m_executableDir);

    // 6. Settings folder; a failure to create it is not reported.
    const QString appData = m_paths.appDataDir.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                : m_paths.appDataDir;
    m_settingsDir = appData + QStringLiteral("/Quorvalent");
    QDir().mkpath(m_settingsDir);
    InstallCrashHandler(m_settingsDir);
    WriteCrashReportIni();

    // 7. Settings store below "Xov" and the executable's base name; what a killed run left
    // beside its file goes.
    m_ini = std::make_unique<CIni>(IniNameOfProgram(m_arguments.value(0)));
    m_ini->SetUseRegistry(true);
    RemoveSettingsLeftovers(m_ini->FileName());

    // 8. Splash, unless this is a text export or a command-line meter.
    if (m_commandLine.exportFile.isEmpty() && !m_commandLine.commandLineMeter) {
        CDlgSplashScreen splash;
        RunModal(splash);
    }
    // A quit signal ends the start after the step it came in.
    if (m_quitRequested)
        return false;

    // 9. Catalogue; a text export ends here. A version file that cannot be read ends the start
    // with its reason, and a text export refused onto a file of the program's with its own, in
    // the language of the settings.
    SelectLanguageOfSettings();
    if (!LoadCatalogue()) {
        m_exitCode = EXIT_FAILED;
        return false;
    }
    if (!m_commandLine.exportFile.isEmpty()) {
        if (!ExportCatalogueText())
            m_exitCode = EXIT_FAILED;
        return false;
    }

    // 10. Settings (with the language) and the user-data folder; what saves of a killed run
    // left in the program's folders goes.
    LoadSettings();
    if (!InitUserDataDir())
        return false;
    for (const QString& folder : {m_settingsDir, m_userDataDir})
        RemoveGoneSideNames(folder, SAVE_SIDE_KIND);
    EnsureShippedWorkflows();
    // Writes a killed run left without the meter's answer: the history records them now, or
    // they stay for a start whose history can take them.
    if (const QString interrupted = InterruptedWritesMessage(FinishInterruptedWrites()); !interrupted.isEmpty())
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", interrupted);

    // 11. The site; a box shown before it may have brought a quit.
    if (m_quitRequested || !ChooseSite(record, meterName))
        return false;

    // 12. From here on the settings are saved at shut-down.
    m_siteLoaded = true;
    WriteCrashReportIni();
    if (m_quitRequested)
        return false;

    // 13. Every meter needs what its connection type needs.
    if (!CheckConnections()) {
        if (!m_quitRequested)
            m_exitCode = EXIT_FAILED;
        return false;
    }

    // 14. First samples.
    PollFirstSamples();
    if (m_quitRequested)
        return false;

    // 15. Windows; the boxes of a window configuration may have brought a quit.
    if (!m_commandLine.tvkFile.isEmpty())
        RestoreWindowConfig(nullptr, m_commandLine.tvkFile);
    if (m_quitRequested)
        return false;
    if (GetMainFrames().empty())
        OpenFrame(nullptr, m_meters.IsEmpty() ? nullptr : m_meters.At(0), m_settings.startScreen);
    if (GetMainFrames().empty())
        return false;

    // 16. Value server.
    if (m_settings.enableDdeServer)
        StartDdeServer();

    // 17. Message hook and the one-second tick.
    m_hook = std::make_unique<CMessageHook>();
    qApp->installEventFilter(m_hook.get());
    m_timerId = startTimer(TICK_MS);

    // 18. Login from the command line.
    if (!m_commandLine.loginLevel.isEmpty())
        CDlgLogin::LoginByLevelName(m_commandLine.loginLevel, m_commandLine.loginPassword);

    // 19. The event loop runs; the last main frame's closing ends it (a quit signal may
    // already have closed it).
    QApplication::setQuitOnLastWindowClosed(false);
    m_started = true;
    return !GetMainFrames().empty();
}

bool CQuorvalentApp::InitUserDataDir()
{
    const QString documents = m_paths.documentsDir.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : m_paths.documentsDir;
    const QString defaultDir = documents + QStringLiteral("/Quorvalent");
    m_userDataDir = m_settings.userDataDir.isEmpty() ? defaultDir : m_settings.userDataDir;
    while (!QFileInfo(m_userDataDir).isDir()) {
        if (QDir().mkpath(m_userDataDir) && QFileInfo(m_userDataDir).isDir())
            break;
        if (ShowMessageBox(MB_OKCANCEL | MB_ICONWARNING, LoadLangString(IDS_CANNOT_CREATE_DIR), m_userDataDir)
            != IDOK)
            return false;
        if (QString chosen; BrowseForFolder(nullptr, chosen, defaultDir, LoadLangString(IDS_CHOOSE_USERDATA_DIR), {}))
            m_userDataDir = chosen.endsWith(u'/') && chosen.size() > 1 ? chosen.chopped(1) : chosen;
    }
    return true;
}

bool CQuorvalentApp::ChooseSite(const sUsmSettings& record, const QString& meterName)
{
    if (m_commandLine.commandLineMeter) {
        if (!CreateSiteMutex(meterName)) {
            m_exitCode = EXIT_FAILED;
            return false;
        }
        const QString path = GetSiteFilePath(meterName);
        if (!SiteFileReadable(path)) {
            m_exitCode = EXIT_FAILED;
            return false;
        }
        if (QFileInfo::exists(path)) {
            // The file's meter starts at the command line's address: the one in the file
            // may be gone, and its connect attempt would hold up the start.
            m_commandLineConnection = record;
            LoadSiteFile(path);
            m_commandLineConnection.reset();
            if (m_meters.Size() > 1) {
                ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_USMNAME_SEVERAL_METERS), path);
                m_exitCode = EXIT_FAILED;
                return false;
            }
        }
        // A file without a meter is treated like a missing one: the meter is added.
        if (m_meters.IsEmpty()) {
            AddFirstUsm(record, meterName, 0, 0, true);
        } else {
            CUSM* meter = m_meters.At(0);
            sUsmSettings settings = meter->GetSettings();
            settings.TakeConnection(record);
            const QString oldName = meter->GetName();
            meter->SetName(meterName);
            bool followed = false;
            if (const QStringList told = MeterFilesFollowName(*meter, oldName, &followed); !told.isEmpty())
                ShowMessageBox(MB_OK | MB_ICONINFORMATION, u"%s", told.join(QStringLiteral("\n\n")));
            meter->ApplySettings(settings, true);
            // The site file names the meter as its files now are: the next start of a site of
            // that name finds its meter with its stored set and reference values. Where the
            // files stayed, so does the file's name for them.
            if (followed && oldName != meterName)
                SaveSiteFile();
        }
        return true;
    }

    QString site;
    if (!m_settings.defaultSite.isEmpty() && QFileInfo::exists(GetSiteFilePath(m_settings.defaultSite))) {
        site = m_settings.defaultSite;
    } else {
        CDlgSiteSelector selector(nullptr, m_ini->GetString(SETTINGS_SECTION, QStringLiteral("LastSelectedSite"), {}));
        // Making it may have shown a box (a damaged site list) that a quit signal closed.
        if (m_quitRequested || RunModal(selector) != QDialog::Accepted)
            return false;
        site = selector.GetSelectedSite();
        m_ini->WriteString(SETTINGS_SECTION, QStringLiteral("LastSelectedSite"), site);
        FlushSettings();
    }
    m_siteName = site;
    if (!CreateSiteMutex(site)) {
        m_exitCode = EXIT_FAILED;
        return false;
    }
    const QString path = GetSiteFilePath(site);
    if (!SiteFileReadable(path)) {
        m_exitCode = EXIT_FAILED;
        return false;
    }
    if (QFileInfo::exists(path))
        LoadSiteFile(path);
    return true;
}

bool CQuorvalentApp::CheckConnections()
{
    for (;;) {
        if (m_quitRequested)
            return false;
        CUSM* incomplete = nullptr;
        for (CUSM* meter : m_meters.View()) {
            if (!meter->GetSettings().IsConnectionComplete()) {
                incomplete = meter;
                break;
            }
        }
        if (!m_meters.IsEmpty() && !incomplete)
            return true;
        CDlgUsmSettings dialog(nullptr, incomplete);
        dialog.SetExplainConnection(incomplete != nullptr);
        if (RunModal(dialog) != QDialog::Accepted)
            return false;
    }
}

void CQuorvalentApp::PollFirstSamples()
{
    // Looked at often within the time limit: the window opens as soon as the samples are
    // there, not at the next step of a coarse wait.
    QElapsedTimer waited;
    waited.start();
    // The window's thread would only wait: the window's fonts and pictures get ready meanwhile.
    PrepareProgramLook();
    do {
        WaitMs(std::min(FIRST_SAMPLE_CHECK_MS, m_firstSampleLimitMs));
        bool all = true;
        for (CUSM* meter : m_meters.View()) {
            if (!PollValueStore(meter)) {
                all = false;
                break;
            }
        }
        if (all)
            return;
    } while (waited.elapsed() < m_firstSampleLimitMs);
}

int CQuorvalentApp::ExitInstance()
{
    m_started = false;
    // 1-2. Tool windows close last to first; they leave their lists as they go.
    CloseLogPlayer();
    for (auto* list : {&m_toolWindows, &m_workflowWindows, &m_statusBitWindows}) {
        const std::vector<QPointer<QWidget>> windows = *list;
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if (*it)
                (*it)->close();
        }
    }
    // 3. Meters stop before anything they use goes away.
    for (CUSM* meter : m_meters.View())
        StopMeter(meter);
    // 4-6. Hook, value server (its option stays as the user set it), tick.
    if (m_hook) {
        qApp->removeEventFilter(m_hook.get());
        m_hook.reset();
    }
    StopDdeServer();
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    // 7. Settings, only when a site was loaded, unless they were saved as the last main frame
    // closed. The store closes with them: what it could not write goes no later than now.
    if (m_ini && m_siteLoaded && !m_endSettingsSaved)
        SaveSettings();
    m_ini.reset();
    // 8-10. Language table, meters, logs.
    UnloadLanguageTable();
    m_parChecks.clear();
    m_meters.Clear();
    ClearCommLogAndQueue();
    // 12-13. Site lock and the XML library; signals have their default action again.
    m_siteLock.reset();
    m_quitSignals.reset();
    xmlCleanupParser();
    SetMessageBoxesCancelled(false);
    return m_exitCode;
}

// The steps that hand over to the catalogue, the meters' value stores and the crash report.

bool CQuorvalentApp::LoadCatalogue()
{
    return GetCatalogue().Load(GetProgramDir(), GetSettingsDir());
}

bool CQuorvalentApp::ExportCatalogueText()
{
    if (!MayWriteNamedFile(m_commandLine.exportFile, nullptr))
        return false;
    return GetCatalogue().ExportTexts({m_commandLine.exportFile, m_commandLine.exportVersion,
                                       m_commandLine.exportLanguage, m_commandLine.exportDefaultLanguage});
}

bool CQuorvalentApp::PollValueStore(CUSM* meter)
{
    CUsmValueStore* store = meter->GetValueStore();
    if (!store)
        return true;
    store->Poll();
    return store->IsFirstSampleTaken();
}

// The parameter check stops first, then the meter's worker, store and reader.
void CQuorvalentApp::StopMeter(CUSM* meter)
{
    if (CParCheck* check = GetParCheck(meter))
        check->WaitStop();
    meter->Stop();
}

void CQuorvalentApp::WriteCrashReportIni()
{
    SetCrashReportIni(m_settingsDir, m_ini ? m_ini->FileName() : QString(), m_siteLoaded ? GetSiteFilePath() : QString());
}
