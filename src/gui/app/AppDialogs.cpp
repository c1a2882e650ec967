// The application's dialogs that the main frames' commands open.
#include "gui/app/DlgAbout.h"
#include "gui/app/options/DlgUserSettings.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/sites/DlgSiteInfo.h"
#include "gui/app/users/DlgLogin.h"
#include "gui/app/users/DlgManagePasswords.h"
#include "gui/config/usmsettings/DlgUsmSettings.h"
#include "gui/ui/dialogs/ModalRunner.h"

#include <QDialog>
#include <memory>

// Builds the chosen dialog, runs it and destroys it on return, since the local pointer owns it.
// Only the meter settings use the meter. A new EAppDialog value needs its own case here, because
// the dialog is dereferenced after the switch.
void CQuorvalentApp::RunAppDialog(EAppDialog which, QWidget* parent, CUSM* meter)
{
    std::unique_ptr<QDialog> dialog;
    switch (which) {
    case EAppDialog::Login: dialog = std::make_unique<CDlgLogin>(parent); break;
    case EAppDialog::SiteSettings: dialog = std::make_unique<CDlgSiteSettings>(parent); break;
    case EAppDialog::UsmSettings: dialog = std::make_unique<CDlgUsmSettings>(parent, meter); break;
    case EAppDialog::UserSettings: dialog = std::make_unique<CDlgUserSettings>(parent); break;
    case EAppDialog::ManagePasswords: dialog = std::make_unique<CDlgManagePasswords>(parent); break;
    case EAppDialog::About: dialog = std::make_unique<CDlgAbout>(parent); break;
    }
    // A dialog blocks its own frame, not the others.
    if (parent)
        dialog->setWindowModality(Qt::WindowModal);
    // The modality is set before this call because Qt ignores a change to it while the window is
    // visible.
    RunModal(*dialog);
}
