// The commands of the main frame's menu bar.

#include "core/app/AppCore.h"
#include "core/app/OwnFiles.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/UserActs.h"
#include "gui/config/templates/DlgEditProt.h"
#include "gui/config/DlgParWriter.h"
#include "gui/config/vectorparam/DlgVectorParam.h"
#include "gui/config/ParProt.h"
#include "gui/config/Workflows.h"
#include "gui/inspection/Inspection.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/mainwindow/MainFrameHost.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/MenuModel.h"
#include "gui/mainwindow/WindowConfigFile.h"
#include "gui/tables/statusbits/DlgUsmStatusBits.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/OpenOrReport.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/widgets/AppMessage.h"

namespace {

// The maker's web site (command 8023).
constexpr const char* kMakerWebsite = "https://www.xov.example/quorvalent";
constexpr const char* kWindowConfigExtension = "tvk";

// Level 0 stands in while there is no application core, so a menu context can be filled without
// one.
int UserLevel() { return AppCore() ? AppCore()->GetUserLevel() : 0; }

// A new modeless window on the desktop, kept in the status-bit window list.
template <typename Window>
void OpenStatusBitWindow(Window* window)
{
    // The window joins the list before Create runs, so the list can briefly hold a window that is
    // deleted again when Create returns false. This function takes over the object: the caller
    // must not use it afterwards.
    MainFrameHost()->AddStatusBitWindow(window);
    if (window->Create())
        window->show();
    else
        delete window;
}

} // namespace

// The level and the two flags are read now, while templates and workflows go in as functions, so
// their lists are fetched when the menu code calls them. Neither function captures the frame.
sMenuContext CMainFrame::MenuContext() const
{
    // The host is dereferenced unchecked here and in the commands below, so one must be registered
    // while a frame handles its menu.
    const CMainFrameHost& host = *MainFrameHost();
    sMenuContext context;
    context.userLevel = UserLevel();
    context.vectorParamLoaded = host.IsVectorParamLoaded();
    context.commandLineMeter = host.IsCommandLineMeter();
    context.templates = [](int group) { return CParProt::GetTemplateList(group); };
    context.workflows = [] { return FindWorkflowFiles(); };
    return context;
}

// The two id ranges are tested first, both ends included, because their entries are told apart by
// offset; the rest go through the switch, and an id it does not know is ignored. Only template
// commands read group: CMD_TEMPLATE_FIRST + 3 runs entry 3 of that group.
void CMainFrame::OnCommand(int id, int group)
{
    CMainFrameHost& host = *MainFrameHost();
    if (id >= CMD_TEMPLATE_FIRST && id <= CMD_TEMPLATE_LAST) {
        OnReportTemplateCommand(this, m_meter, group, id - CMD_TEMPLATE_FIRST);
        return;
    }
    // The offset counts from zero, so CMD_WORKFLOW_FIRST + 2 opens the third workflow.
    if (id >= CMD_WORKFLOW_FIRST && id <= CMD_WORKFLOW_LAST) {
        host.OpenWorkflowWindow(id - CMD_WORKFLOW_FIRST, m_meter);
        return;
    }
    switch (id) {
    case CMD_NEW_WINDOW:
    case CMD_NEW_WINDOW_ICON:
        // The new frame starts on the screen shown now; before the form exists, the start screen
        // serves.
        host.OpenFrame(m_selection, m_meter, m_form ? m_form->GetScreenIndex() : m_startScreen);
        break;
    case CMD_CLOSE_WINDOW:
        // Queued, so that the close and the questions it may ask run after this command has
        // returned, not inside it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        break;
    case CMD_SAVE_WINDOW_CONFIG: {
        const QString path = ChooseWindowConfigFile(true);
        // The file is replaced whole, or kept as it was when it cannot be written: said with
        // the reason, as every save says it.
        QString error;
        // An empty path means the choice was cancelled or refused, which is no failure and gets no
        // message. The text goes in as an argument of "%s", so a percent sign in the path is not
        // taken for a format.
        if (!path.isEmpty() && !host.SaveWindowConfig(path, &error))
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
        break;
    }
    case CMD_RESTORE_WINDOW_CONFIG:
        OnRestoreWindowConfig();
        break;
    case CMD_OPEN_USER_DATA_FOLDER:
        OpenOrReport(this, AppCore()->GetUserDataDir());
        break;
    case CMD_OPEN_SETTINGS_FOLDER:
        OpenOrReport(this, AppCore()->GetSettingsDir());
        break;
    case CMD_EXIT:
        // The event loop is not stopped directly: each frame gets an ordinary close, so it can
        // still ask its descendants first.
        CloseAllWindows(true);
        break;
    case CMD_INSPECTION:
        RunInspection(this, m_meter);
        break;
    case CMD_PARAMETER_REPORT:
        CParProt().SaveReport(this, m_meter, 1);
        break;
    case CMD_CHOOSE_TEMPLATE:
        CParProt().RunTemplateReport(this, m_meter);
        break;
    case CMD_REPORT_EDITOR:
        if (MayActOrTell<EAct::ReportEditor>(this)) {
            CDlgEditProt editor(this);
            // Modal to this frame only, so the program's other frames stay usable while the editor
            // is open.
            editor.setWindowModality(Qt::WindowModal);
            RunModal(editor);
        }
        break;
    case CMD_SITE_SETTINGS:
        host.RunAppDialog(EAppDialog::SiteSettings, nullptr);
        break;
    case CMD_USM_SETTINGS:
        host.RunAppDialog(EAppDialog::UsmSettings, nullptr, m_meter);
        break;
    case CMD_USER_SETTINGS:
        host.RunAppDialog(EAppDialog::UserSettings, this);
        break;
    case CMD_MANAGE_PASSWORDS:
        if (MayActOrTell<EAct::ManagePasswords>(this))
            host.RunAppDialog(EAppDialog::ManagePasswords, this);
        break;
    case CMD_LOG_PLAYER:
        OpenLogPlayer(this, m_meter);
        break;
    case CMD_WRITE_PARAMETERS:
        // The temporary dialog lives to the end of the full expression, so until DoModal has
        // returned.
        if (MayActOrTell<EAct::ParametriseUsm>(this))
            CDlgParWriter(this, m_meter).DoModal();
        break;
    case CMD_CURVE_CORRECTION:
        if (MayActOrTell<EAct::CurveCorrection>(this))
            host.OpenCurveCorrection(m_meter, nullptr);
        break;
    case CMD_STATUS_BITS:
        OpenStatusBitWindow(new CDlgUsmStatusBits(nullptr, m_meter));
        break;
    case CMD_VECTOR_PARAM:
        if (MayActOrTell<EAct::VectorParametrisation>(this))
            OpenStatusBitWindow(new CDlgVectorParam(nullptr, m_meter));
        break;
    case CMD_DOCUMENTATION:
        OpenOrReport(this, AppCore()->GetManualPath());
        break;
    case CMD_WEBSITE:
        OpenOrReport(this, QString::fromLatin1(kMakerWebsite));
        break;
    case CMD_ABOUT:
        host.RunAppDialog(EAppDialog::About, this);
        break;
    default:
        break;
    }
}

// Returns an empty path when no dialog could be made, when the user cancels, or when a file to be
// saved may not be written; callers then do nothing.
QString CMainFrame::ChooseWindowConfigFile(bool save)
{
    CMainFrameHost& host = *MainFrameHost();
    // The bar binds tighter than the question mark, so each branch is a whole set of flags: saving
    // asks before it overwrites, opening insists on an existing file.
    const unsigned flags = save ? OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, !save, QString::fromLatin1(kWindowConfigExtension), QString(), flags,
                                       LoadLangString(IDS_TVK_FILTER), this);
    if (!made)
        return {};
    CSparkFileDialog& dialog = *made;
    host.SetFileDialogFolder(dialog, {});
    dialog.setWindowTitle(LoadLangString(IDS_TVK_DIALOG_TITLE));
    dialog.setWindowModality(Qt::WindowModal);
    // The write check needs the chosen path, so it comes after acceptance, and it is skipped when
    // opening.
    if (RunModal(dialog) != QDialog::Accepted || (save && !MayWriteNamedFile(dialog.GetPathName(), this)))
        return {};
    return dialog.GetPathName();
}

// Everything that can stop the restore (a descendant's objection, a cancelled choice, an
// unreadable file, no main window in it) is settled before the first window is told to close.
void CMainFrame::OnRestoreWindowConfig()
{
    bool mayClose = true;
    // The descendants get the flag's address and may clear it. The flag is a local variable, so
    // the message must be handled before this call returns; it could not be posted instead.
    SendMessageToDescendants(this, WM_APP_QUERY_CLOSE, 0, reinterpret_cast<std::intptr_t>(&mayClose));
    if (!mayClose)
        return;
    const QString path = ChooseWindowConfigFile(false);
    if (path.isEmpty())
        return;
    // A file that is no window configuration is reported, and every window stays open.
    const XmlNodeOwner root = LoadWindowConfig(this, path);
    if (!root)
        return;
    // Closing every window for a file without a main window would end the program.
    if (!XmlFindChild(root.get(), "mainframe")) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_TVK_NO_MAIN_WINDOW), path);
        return;
    }
    // This must precede the restore: it closes the frames listed at this moment, and run later it
    // would close the restored ones too.
    CloseAllWindows(false);
    MainFrameHost()->RestoreWindowConfigElements(root.get());
    // This frame's close is queued last, so it is still there while the restored windows are
    // opened.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The frame list is a copy and the closes are queued, so no frame leaves the list under the loop.
// Qt drops a queued close whose frame has been destroyed meanwhile.
void CMainFrame::CloseAllWindows(bool thisFrameToo)
{
    CMainFrameHost& host = *MainFrameHost();
    for (CMainFrame* frame : host.GetMainFrames()) {
        if (frame != this || thisFrameToo)
            QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    }
    // Tool windows and the log player are closed whatever thisFrameToo says, and without waiting
    // to see whether a frame refuses its close.
    host.CloseToolWindows();
    CloseLogPlayer();
}
