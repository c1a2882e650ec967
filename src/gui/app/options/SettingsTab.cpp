/*
 * Builds a tab widget around one CDlgUsr page, whose tab title is loaded once, at construction.
 */
#include "gui/app/options/SettingsTab.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/UsersTextIds.h"
#include "gui/app/options/DlgUsr.h"

CSettingsTab::CSettingsTab(QWidget* parent) : QTabWidget(parent), m_page(new CDlgUsr(this))
{
    SetCtrlId(this, IDC_TAB);
    addTab(m_page, LoadLangString(IDS_USER_INTERFACE_PAGE));
}
