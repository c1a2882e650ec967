/*
 * Wraps the options page in a tab widget, which owns the page as its child.
 */
#include "app/SettingsTab.h"

#include "app/DlgUsr.h"
#include "app/core/LangStrings.h"
#include "app/core/UserStringIds.h"

CSettingsTab::CSettingsTab(QWidget* parent) : QTabWidget(parent), m_page(new CDlgUsr(this))
{
    SetCtrlId(this, IDC_TAB);
    addTab(m_page, LoadLangString(IDS_USER_INTERFACE_PAGE));
}
