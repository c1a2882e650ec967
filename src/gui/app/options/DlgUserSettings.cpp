#include "gui/app/options/DlgUserSettings.h"

#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/Registry.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UsersTextIds.h"
#include "gui/config/Workflows.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A fixed English text: the option acts when the window system starts.
const QString RESTART_NOTICE = QStringLiteral("Changes will only take effect after restarting the application.");

} // namespace

CDlgUserSettings::CDlgUserSettings(QWidget* parent) : CDlgBase(IDD, parent), m_tab(new CSettingsTab(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tab);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgUserSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgUserSettings::reject);
    connect(m_tab, &QTabWidget::currentChanged, this, &CDlgUserSettings::UpdateCaption);
    SetTexts();
    m_shown = PageOptions();
}

void CDlgUserSettings::SetTexts()
{
    UpdateCaption(m_tab->currentIndex());
    m_tab->setTabText(0, LoadLangString(IDS_USER_INTERFACE_PAGE));
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->setText(LoadLangString(IDS_OK));
        buttons->button(QDialogButtonBox::Cancel)->setText(LoadLangString(IDS_CANCEL));
    }
}

bool CDlgUserSettings::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        SetTexts();
        QCoreApplication::sendEvent(Page(), e);
        return true;
    }
    return CDlgBase::event(e);
}

void CDlgUserSettings::UpdateCaption(int)
{
    // The only page is the user-interface page.
    setWindowTitle(LoadLangString(IDS_USER_SETTINGS) + QStringLiteral(" : ") + LoadLangString(IDS_USER_INTERFACE_PAGE));
}

sUserOptions CDlgUserSettings::PageOptions() const
{
    const CDlgUsr* page = Page();
    sUserOptions options;
    options.userDataDir = page->m_folder->text();
    options.rememberUdLast = page->m_remember->isChecked();
    options.startScreen = page->m_startScreen->currentData().toInt();
    options.useLowResolutionGfx = page->m_lowResolution->isChecked();
    options.language = page->m_language->currentIndex();
    options.csvSeparator = page->m_csvSeparator->currentIndex();
    options.csvDecimalPoint = page->m_csvDecimalPoint->currentIndex();
    options.tooltips = page->m_tooltips->isChecked();
    options.modbusColumn = page->m_modbusColumn->isChecked();
    options.advancedMode = page->m_advancedMode->isChecked();
    options.useMacroForFiltering = page->m_macroFilter->isChecked();
    options.enableDdeServer = page->m_dde->isChecked();
    options.alwaysThisSite = page->m_alwaysThisSite->isChecked();
    options.useFilterOnLogExport = page->m_logExportFilter->isChecked();
    return options;
}

bool CDlgUserSettings::ReadOptions(sUserOptions& options)
{
    options = PageOptions();
    return options.userDataDir == m_shown.userDataDir || CAppCore::IsUsableFolder(options.userDataDir);
}

bool CDlgUserSettings::ApplyOptions(const sUserOptions& options)
{
    CAppCore* app = AppCore();
    if (!app)
        return false;
    // The settings are the program's, shared by its windows: an option this dialog's user
    // left as shown keeps what another window may have set since.
    const sUserOptions& shown = m_shown;
    if (options == shown)
        return true;
    const bool folderChanged = options.userDataDir != shown.userDataDir;
    // A folder that cannot be made is reported rather than silently keeping the old one.
    if (folderChanged && !app->SetUserDataDir(options.userDataDir)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_CANNOT_CREATE_DIR), options.userDataDir);
        return false;
    }
    sProgramSettings& s = app->Settings();
    const auto put = [](auto& setting, const auto& value, const auto& was) {
        if (value != was)
            setting = value;
    };
    const bool lowResolutionChanged = options.useLowResolutionGfx != shown.useLowResolutionGfx
                                      && options.useLowResolutionGfx != s.useLowResolutionGfx;
    if (folderChanged)
        s.userDataDir = app->GetUserDataDir();
    put(s.startScreen, options.startScreen, shown.startScreen);
    if (options.language != shown.language) {
        app->SetLanguage(options.language);
        // The workflow folder follows the language.
        EnsureShippedWorkflows();
    }
    put(s.tooltips, options.tooltips, shown.tooltips);
    put(s.modbusColumn, options.modbusColumn, shown.modbusColumn);
    put(s.advancedMode, options.advancedMode, shown.advancedMode);
    put(s.useMacroForFiltering, options.useMacroForFiltering, shown.useMacroForFiltering);
    put(s.rememberUdLast, options.rememberUdLast, shown.rememberUdLast);
    put(s.useLowResolutionGfx, options.useLowResolutionGfx, shown.useLowResolutionGfx);
    put(s.useFilterOnLogExport, options.useFilterOnLogExport, shown.useFilterOnLogExport);
    put(s.csvTrennzeichen, options.csvSeparator == 1, shown.csvSeparator == 1);
    put(s.csvDezimalpunkt, options.csvDecimalPoint == 1, shown.csvDecimalPoint == 1);
    if (options.enableDdeServer != shown.enableDdeServer)
        app->EnableDdeServer(options.enableDdeServer);
    // Only this program's own site is set or cleared here: a default of another site, or one
    // that a program on a command-line meter (which has no site) cannot show, stays as it is.
    if (!app->IsCommandLineMeter() && options.alwaysThisSite != shown.alwaysThisSite
        && options.alwaysThisSite != app->AlwaysUsesThisSite())
        s.defaultSite = options.alwaysThisSite ? app->GetSiteName() : QString();
    app->SendMessageToAllFrames(WM_APP_OPTIONS_CHANGED, 0, 0);
    // The option is stored with the settings at the end of this run and read by the next
    // start, which then runs without high-DPI scaling.
    if (lowResolutionChanged)
        ShowMessageBoxFor(this, MB_OK | MB_ICONINFORMATION, u"%s", RESTART_NOTICE);
    return true;
}

void CDlgUserSettings::accept()
{
    sUserOptions options;
    if (!ReadOptions(options) || !ApplyOptions(options))
        return;
    CDlgBase::accept();
}
