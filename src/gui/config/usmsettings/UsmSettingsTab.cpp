#include "gui/config/usmsettings/UsmSettingsTab.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/config/usmsettings/DlgUsmSettingsAdvanced.h"
#include "gui/config/usmsettings/DlgUsmSettingsLimits.h"
#include "gui/config/usmsettings/DlgUsmSettingsModbus.h"
#include "gui/ui/dialogs/DlgBase.h"

namespace {

constexpr unsigned PAGE_TITLES[] = {IDS_PAGE_MODBUS, IDS_PAGE_LIMITS, IDS_PAGE_ADVANCED};

} // namespace

CUsmSettingsTab::CUsmSettingsTab(QWidget* parent, const std::vector<sSerialPortItem>* ports)
    : CSparkTabCtrl(parent)
    , m_modbus(new CDlgUsmSettingsModbus(this, ports))
    , m_limits(new CDlgUsmSettingsLimits(this))
    , m_advanced(new CDlgUsmSettingsAdvanced(this))
    , m_pages{m_modbus, m_limits, m_advanced}
{
    SetCtrlId(this, IDC_TAB);
    for (int i = 0; i < PAGE_COUNT; ++i)
        AddPage(Page(i), PageTitle(i));
}

QString CUsmSettingsTab::PageTitle(int index) { return LoadLangString(PAGE_TITLES[index]); }
