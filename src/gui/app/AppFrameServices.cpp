/*
 * Passes the main windows' requests on to the application object, so that code holding a
 * CFrameServices pointer needs to know nothing of theApp. The adapter has no data of its own:
 * frames, tool windows and settings stay with theApp, and nearly every call is a plain hand-over.
 * RunAppDialog is the exception, as it builds and runs the dialog itself.
 */
#include "gui/app/AppFrameServices.h"

#include "gui/app/DlgAbout.h"
#include "gui/app/options/DlgUserSettings.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/sites/DlgSiteInfo.h"
#include "gui/app/users/DlgLogin.h"
#include "gui/app/users/DlgManagePasswords.h"
#include "gui/config/DlgUsmSettings.h"
#include "gui/mainwindow/FrameServices.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/ui/dialogs/ModalRunner.h"

#include <QDialog>
#include <memory>

namespace {

class CAppFrameServices : public CFrameServices
{
public:
    void OpenFrame(CUSM* selection, CUSM* meter, int startScreen) override
    {
        theApp.OpenFrame(selection, meter, startScreen);
    }
    void AddMainFrame(CMainFrame* frame) override { theApp.AddMainFrame(frame); }
    void RemoveMainFrame(CMainFrame* frame) override { theApp.RemoveMainFrame(frame); }
    std::vector<CMainFrame*> GetMainFrames() const override { return theApp.GetMainFrames(); }
    CMainFrame* GetMainFrameWnd() const override { return theApp.GetMainFrameWnd(); }
    void SetMainFrameWnd(CMainFrame* frame) override { theApp.SetMainFrameWnd(frame); }
    void CloseToolWindows() override { theApp.CloseToolWindows(); }
    void AddStatusBitWindow(QWidget* window) override { theApp.AddStatusBitWindow(window); }
    void OpenCurveCorrection(CUSM* meter, const xmlNode* element) override
    {
        theApp.OpenCurveCorrection(meter, element);
    }
    bool SaveWindowConfig(const QString& path) override { return theApp.SaveWindowConfig(path); }
    // Goes to the function for an XML root that is already parsed; the application's
    // RestoreWindowConfig is the one that start-up calls with a file path.
    void RestoreWindowConfig(const xmlNode* root) override { theApp.RestoreWindowConfigElements(root); }
    void RunAppDialog(EAppDialog which, QWidget* parent, CUSM* meter) override;
    void SetFileDialogFolder(QFileDialog& dialog, const QString& key) override
    {
        theApp.SetFileDialogFolder(dialog, key);
    }
    bool IsCommandLineMeter() const override { return theApp.IsCommandLineMeter(); }
    bool IsVectorParamLoaded() const override { return theApp.IsVectorParamLoaded(); }
};

void CAppFrameServices::RunAppDialog(EAppDialog which, QWidget* parent, CUSM* meter)
{
    std::unique_ptr<QDialog> dialog;
    switch (which) {
    case EAppDialog::Login: dialog = std::make_unique<CDlgLogin>(parent); break;
    case EAppDialog::SiteSettings: dialog = std::make_unique<CDlgSiteSettings>(parent); break;
    case EAppDialog::UsmSettings: {
        // The concrete type is kept until the start meter is set, because QDialog has no
        // SetStartMeter; after the move, settings is empty and dialog owns the window.
        auto settings = std::make_unique<CDlgUsmSettings>(parent);
        settings->SetStartMeter(meter);
        dialog = std::move(settings);
        break;
    }
    case EAppDialog::UserSettings: dialog = std::make_unique<CDlgUserSettings>(parent); break;
    case EAppDialog::ManagePasswords: dialog = std::make_unique<CDlgManagePasswords>(parent); break;
    case EAppDialog::About: dialog = std::make_unique<CDlgAbout>(parent); break;
    }
    // A dialog blocks its own frame, not the others.
    if (parent)
        dialog->setWindowModality(Qt::WindowModal);
    RunModal(*dialog);
}

} // namespace

CFrameServices* AppFrameServices()
{
    // Built at the first call and kept until the program ends, so callers share one instance and
    // must not delete the pointer.
    static CAppFrameServices services;
    return &services;
}
